#pragma once

#include "platform/Geometry.h"

#include <optional>

/// An affine transform of the plane. Points are row vectors, so `a * b` applies a, then b. The third column is
/// always (0, 0, 1) and is not stored. The identity by default.
struct FMatrix3 {
    FPointF xAxis{1, 0};
    FPointF yAxis{0, 1};
    FPointF translation;

    /// Positive angles, in degrees, turn counter-clockwise on the screen.
    static FMatrix3 rotation(float angle, FPointF pivot);

    constexpr FPointF transform(FPointF point) const { return turn(point) + translation; }
    /// Without the translation.
    constexpr FPointF turn(FPointF vector) const { return xAxis * vector.x + yAxis * vector.y; }
    /// Whether upright rectangles stay upright.
    constexpr bool isUpright() const { return xAxis.y == 0 && yAxis.x == 0; }
    /// Nothing when it flattens the plane.
    constexpr std::optional<FMatrix3> inverse() const
    {
        const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
        if (determinant == 0)
            return std::nullopt;
        FMatrix3 result{FPointF{yAxis.y, -xAxis.y} * (1 / determinant), FPointF{-yAxis.x, xAxis.x} * (1 / determinant)};
        result.translation = result.turn(translation) * -1;
        return result;
    }

    friend constexpr FMatrix3 operator*(const FMatrix3& a, const FMatrix3& b)
    {
        return {b.turn(a.xAxis), b.turn(a.yAxis), b.transform(a.translation)};
    }
    friend constexpr bool operator==(const FMatrix3&, const FMatrix3&) = default;
};

/// A point turned about a centre by an angle in degrees, the opposite way to `FMatrix3::rotation`: with y running
/// downwards, positive angles turn clockwise on the screen. An angle of 0 gives the point back as it is.
FPointF rotatePoint(FPointF point, FPointF centre, float angle);
