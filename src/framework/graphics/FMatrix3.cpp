#include "framework/graphics/FMatrix3.h"

#include "framework/core/FMath.h"

FMatrix3 FMatrix3::rotation(float angle, FPointF pivot)
{
    if (angle == 0)
        return {};
    // y runs downwards.
    const float cosine = std::cos(-angle * k_radiansPerDegree);
    const float sine = std::sin(-angle * k_radiansPerDegree);
    FMatrix3 matrix{{cosine, sine}, {-sine, cosine}};
    matrix.translation = pivot - matrix.turn(pivot);
    return matrix;
}

std::optional<FMatrix3> FMatrix3::inverse() const
{
    const float determinant = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    if (determinant == 0)
        return std::nullopt;
    FMatrix3 result{FPointF{yAxis.y, -xAxis.y} * (1 / determinant), FPointF{-yAxis.x, xAxis.x} * (1 / determinant)};
    result.translation = result.turn(translation) * -1;
    return result;
}
