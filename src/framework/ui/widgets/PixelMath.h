#pragma once

#include "framework/core/FMath.h"
#include "platform/Geometry.h"

#include <algorithm>
#include <utility>

/// Cuts a coordinate toward zero. One that is far off any screen, as a tiny scale gives, stays far off but harmless.
inline int truncateToPixel(double value)
{
    constexpr double k_farOff = 1 << 28;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -k_farOff, k_farOff));
}

/// An arm turned by an angle in degrees, the way the drawing turns what it draws; the negative angle takes it back.
template <class Number>
std::pair<Number, Number> turnArm(Number across, Number down, float degrees)
{
    const float sine = std::sin(degrees * k_radiansPerDegree);
    const float cosine = std::cos(degrees * k_radiansPerDegree);
    return {across * cosine - down * sine, across * sine + down * cosine};
}

inline FPoint divideToPixel(FPoint point, FPointF scale)
{
    const auto divide = [](int value, float by) {
        return by == 0 ? 0 : truncateToPixel(static_cast<float>(value) / by);
    };
    return {divide(point.x, scale.x), divide(point.y, scale.y)};
}

/// A pixel stands for the point under its middle, both where a picture is drawn and where the pointer hits. This is the
/// point of something drawn at that scale under the pixel `arm` away from its origin. Cutting the quotient instead
/// would lose the first row and column of every picture to a scale a hair above one.
inline FPoint pointUnderPixel(FPoint arm, FPointF scale)
{
    const auto divide = [](int value, float by) {
        return by == 0 ? 0 : truncateToPixel(std::floor((value + 0.5) / static_cast<double>(by)));
    };
    return {divide(arm.x, scale.x), divide(arm.y, scale.y)};
}

/// The first pixel whose middle lies on or after the point `arm` away from the origin of something drawn at that scale:
/// where that point is seen, and the pixel that `pointUnderPixel` takes back to it.
inline FPoint pixelOverPoint(FPointF arm, FPointF scale)
{
    const auto multiply = [](float value, float by) {
        return truncateToPixel(std::ceil(static_cast<double>(value) * by - 0.5));
    };
    return {multiply(arm.x, scale.x), multiply(arm.y, scale.y)};
}
