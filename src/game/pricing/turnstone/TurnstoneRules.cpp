#include "game/pricing/turnstone/TurnstoneRules.h"

#include "framework/core/FRandom.h"

#include <cmath>

TurnstoneDeal dealTurnstone(FRandom& random)
{
    std::array left = k_turnstoneKindCounts;
    int total = 0;
    for (const int count : left)
        total += count;
    TurnstoneDeal deal{};
    for (TurnstoneKind& card : deal) {
        int draw = random.random(1, total--);
        int kind = 0;
        while (draw > left[static_cast<std::size_t>(kind)])
            draw -= left[static_cast<std::size_t>(kind++)];
        --left[static_cast<std::size_t>(kind)];
        card = static_cast<TurnstoneKind>(kind);
    }
    return deal;
}

int turnstoneDistance(int guess, float price)
{
    return static_cast<int>(std::fabs(static_cast<double>(price) - guess));
}

TurnstoneHand::Turn TurnstoneHand::turn(TurnstoneKind kind)
{
    if (kind == k_goldenCard)
        return Turn::k_goldenCard;
    m_kinds |= bit(kind);
    const unsigned all = bit(k_shell) | bit(k_crab) | bit(k_starfish);
    return m_kinds == all ? Turn::k_oneOfEach : Turn::k_goOn;
}
