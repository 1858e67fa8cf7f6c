#include "game/pricing/osprey/OspreyRules.h"

#include "framework/core/FMath.h"

#include <cstdlib>

int OspreyMountain::stepsOff(int guess, float price)
{
    return std::abs(roundToInt(price) - guess);
}

FPoint OspreyMountain::scalePoint(int step, FPoint foot, FPoint top)
{
    return {foot.x + (top.x - foot.x) * step / k_steps, foot.y + (top.y - foot.y) * step / k_steps};
}

OspreyMountain::Climb OspreyMountain::climb(int steps)
{
    const int from = m_total;
    m_total += steps;
    if (!hasFallen())
        return {from, m_total, steps * k_stepMs, false};
    return {from, k_steps + 1, (k_steps - from) * k_stepMs, true};
}

Grade OspreyMountain::grade() const
{
    if (hasFallen())
        return Grade::k_loss;
    return m_total <= k_bestClimb ? Grade::k_win : Grade::k_neutral;
}
