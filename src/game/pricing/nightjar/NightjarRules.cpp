#include "game/pricing/nightjar/NightjarRules.h"

#include "framework/core/FRandom.h"
#include "game/model/Money.h"

int NightjarRow::numberLeft(int pushes) const
{
    int number = 0;
    const int end = blocksLeft(pushes);
    for (int block = end - k_priceDigits; block < end; ++block)
        number = number * 10 + digits.at(static_cast<std::size_t>(block));
    return number;
}

NightjarRow dealNightjarRow(int price, FRandom& random)
{
    NightjarRow row{.priceAt = random.random(0, NightjarRow::k_blocks - NightjarRow::k_priceDigits)};
    const std::vector<int> priceDigits = splitDigits(price, DigitOrder::k_asWritten);
    for (int block = 0; block < NightjarRow::k_blocks; ++block) {
        const int place = block - row.priceAt;
        int& digit = row.digits.at(static_cast<std::size_t>(block));
        if (place >= 0 && place < NightjarRow::k_priceDigits)
            digit = priceDigits.at(static_cast<std::size_t>(place));
        else
            digit = random.random(block == 0 ? 1 : 0, 9);
    }
    return row;
}
