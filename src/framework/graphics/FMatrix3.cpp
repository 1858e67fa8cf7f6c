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

FPointF rotatePoint(FPointF point, FPointF centre, float angle)
{
    if (angle == 0)
        return point;
    const double radians = angle * 0.017453292519943295;
    const double cosine = std::cos(radians), sine = std::sin(radians);
    const double dx = point.x - centre.x, dy = point.y - centre.y;
    return {static_cast<float>(centre.x + dx * cosine - dy * sine),
            static_cast<float>(centre.y + dx * sine + dy * cosine)};
}
