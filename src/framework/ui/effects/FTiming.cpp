#include "framework/ui/effects/FTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

double ease(EasingCurve curve, double time)
{
    switch (curve) {
    case EasingCurve::k_easeOut: return std::clamp(1.239f - 1.5 * std::pow(2.2, -2.1f * (time + 0.11f)), 0.0, 1.0);
    case EasingCurve::k_easeIn: return std::clamp(0.4f * std::pow(2.2, 2.4f * (time - 0.419f)) - 0.2f, 0.0, 1.0);
    case EasingCurve::k_linear: break;
    }
    return time;
}

int FProgress::between(int from, int to) const
{
    if (easing == EasingCurve::k_linear && !isAtEnd())
        return from + static_cast<int>((std::int64_t{to} - from) * elapsedMs / durationMs);
    return static_cast<int>(between(static_cast<double>(from), static_cast<double>(to)));
}

double FProgress::between(double from, double to) const
{
    return isAtEnd() ? to : from + (to - from) * ease(easing, static_cast<double>(elapsedMs) / durationMs);
}
