#include "game/pricing/magpie/MagpieRules.h"

namespace {

constexpr int k_bestWithinCents = 50;
constexpr int k_winWithinCents = 200;

} // namespace

MagpieVerdict judgeMagpie(int guessedCents, int trueCents)
{
    const int difference = std::abs(trueCents - guessedCents);
    if (difference > k_winWithinCents)
        return {difference, Grade::k_loss};
    return {difference, difference <= k_bestWithinCents ? Grade::k_win : Grade::k_neutral};
}
