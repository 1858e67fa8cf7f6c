#include "game/pricing/bittern/BitternRules.h"

#include "game/model/Money.h"

namespace {

int toNearestDollar(int cents)
{
    return (cents + 50) / 100;
}

} // namespace

std::vector<int> BitternRoad::boardDigits(std::size_t stop) const
{
    return splitDigits(toNearestDollar(m_cents.at(stop)));
}

std::vector<int> BitternRoad::offered(std::size_t pick) const
{
    if (pick == 0) {
        const int cents = m_cents[0] % 100;
        return {cents / 10, cents % 10};
    }
    return splitDigits(toNearestDollar(m_cents.at(pick)), DigitOrder::k_asWritten);
}

int BitternRoad::hiddenDigit(std::size_t pick) const
{
    return toNearestDollar(m_cents.at(pick + 1)) / 100 % 10;
}

std::optional<std::size_t> BitternRoad::findChoice(std::size_t pick, bool right) const
{
    const std::size_t count = offered(pick).size();
    for (std::size_t choice = 0; choice < count; ++choice)
        if (isRight(pick, choice) == right)
            return choice;
    return {};
}
