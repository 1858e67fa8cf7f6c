#include "game/pricing/siskin/SiskinRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>

namespace {

constexpr int k_falsePriceDraws = 1000;

} // namespace

int siskinFalsePrice(int price, FRandom& random)
{
    const auto mean = static_cast<float>(price);
    for (int draw = 0; draw < k_falsePriceDraws; ++draw) {
        const auto candidate = static_cast<int>(random.gaussian(mean, mean / 10));
        if (isSiskinFalsePrice(candidate, price))
            return candidate;
    }
    return price / 2;
}

bool isSiskinFalsePrice(int falsePrice, int price)
{
    const long long off = falsePrice;
    const long long real = price;
    const bool tooClose = off > real * 90 / 100 && off < real * 110 / 100;
    const bool tooFar = off * 2 < real || off * 2 > real * 3;
    return falsePrice != price && !tooClose && !tooFar;
}

SiskinSwap pickSiskinSwap(FRandom& random, SiskinSwap last)
{
    const auto draw = [&] { return static_cast<std::size_t>(random.random(0, static_cast<int>(k_siskinShells) - 1)); };
    const std::size_t p = draw();
    const auto refused = [&](std::size_t q) {
        const auto [low, high] = std::minmax(p, q);
        const auto [lastLow, lastHigh] = std::minmax(last.first, last.second);
        return q == p || (low == lastLow && high == lastHigh) || (low == 0 && high == k_siskinShells - 1);
    };
    std::size_t q = draw();
    while (refused(q))
        q = draw();
    return {p, q};
}

SiskinReveal::SiskinReveal(const std::array<bool, k_siskinShells>& covered, std::size_t ball)
    : m_covered(covered), m_ball(ball)
{
    for (std::size_t position = 0; position < k_siskinShells; ++position)
        m_empty[position] = !covered[position];
}

std::optional<std::size_t> SiskinReveal::chooseShell() const
{
    const auto count = [](const std::array<bool, k_siskinShells>& flags) { return std::ranges::count(flags, true); };
    const auto lowest = [this](const std::array<bool, k_siskinShells>& flags,
                               bool sparingBall) -> std::optional<std::size_t> {
        for (std::size_t position = 0; position < k_siskinShells; ++position)
            if (flags[position] && !(sparingBall && position == m_ball))
                return position;
        return std::nullopt;
    };
    const auto empty = count(m_empty);
    const auto covered = count(m_covered);
    if (covered == 0)
        return std::nullopt;
    if (empty + covered <= 2)
        return lowest(m_covered, false);
    return empty >= covered ? lowest(m_empty, true) : lowest(m_covered, true);
}

bool SiskinReveal::lift(std::size_t position)
{
    const bool deciding = std::ranges::count(m_empty, true) == 1 && std::ranges::count(m_covered, true) == 1;
    m_empty[position] = false;
    m_covered[position] = false;
    return deciding;
}

SiskinOutcome siskinOutcome(const std::array<bool, k_siskinShells>& covered, std::size_t ball)
{
    if (std::ranges::all_of(covered, [](bool c) { return c; }))
        return {.won = true, .grade = Grade::k_win};
    if (ball < k_siskinShells && covered[ball])
        return {.won = true, .grade = Grade::k_neutral};
    return {};
}
