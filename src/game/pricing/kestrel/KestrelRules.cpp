#include "game/pricing/kestrel/KestrelRules.h"

#include "framework/core/FRandom.h"
#include "game/model/Money.h"

#include <algorithm>

KestrelBoard::KestrelBoard(int price, FRandom& random)
{
    const std::vector<int> digits = splitDigits(price, DigitOrder::k_asWritten);
    for (std::size_t index = 0; index < k_places; ++index) {
        Place& place = m_places[index];
        place.trueDigit = digits.at(index);
        // Never a digit that gives the answer away. No prize costs less than 2000.
        do
            place.shownDigit = random.random(index == 0 ? 3 : 1, 8);
        while (place.shownDigit == place.trueDigit);
    }
}

bool KestrelBoard::allPlaced() const
{
    return std::ranges::all_of(m_places, [](const Place& place) { return place.call.has_value(); });
}

bool KestrelBoard::judge()
{
    ++m_attempts;
    m_won = true;
    for (std::size_t place = 0; place < k_places; ++place)
        m_won = m_won && call(place) == rightCall(place);
    return m_won;
}

Grade KestrelBoard::grade() const
{
    if (!m_won)
        return Grade::k_loss;
    return m_attempts == 1 ? Grade::k_win : Grade::k_neutral;
}
