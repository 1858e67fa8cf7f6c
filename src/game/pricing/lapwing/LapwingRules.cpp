#include "game/pricing/lapwing/LapwingRules.h"

#include "framework/core/FRandom.h"

namespace {

/// Far more than a fair draw ever needs; a broken source still gets an answer.
constexpr int k_mostDraws = 1000;

int wrongTens(int tens, int ones, FRandom& random)
{
    for (int draw = 0; draw < k_mostDraws; ++draw) {
        const int shown = static_cast<int>(random.gaussian(static_cast<float>(tens), 1));
        if (shown >= 1 && shown <= 9 && shown != tens && 10 * shown + ones != 0)
            return shown;
    }
    return tens < 9 ? tens + 1 : tens - 1;
}

int wrongOnes(int tens, int ones, FRandom& random)
{
    for (;;) {
        const int shown = random.random(0, 9);
        if (shown != ones && 10 * tens + shown != 0)
            return shown;
    }
}

} // namespace

PriceChoice makePriceChoice(int realPrice, FRandom& random)
{
    const int tens = realPrice / 10;
    const int ones = realPrice % 10;
    PriceChoice choice{.tensWrong = random.random(0, 1) == 1, .realPrice = realPrice};
    choice.shownPrice =
        choice.tensWrong ? 10 * wrongTens(tens, ones, random) + ones : 10 * tens + wrongOnes(tens, ones, random);
    return choice;
}

LapwingOutcome judgeLapwing(int total)
{
    const int top = k_lapwingSlotValues[k_lapwingTopSlot];
    return {.won = total > 0,
            .grade = total > top ? Grade::k_win
                     : total > 0 ? Grade::k_neutral
                                 : Grade::k_loss,
            .allInTheTop = total == k_lapwingTopAmount ? 1 : 0};
}
