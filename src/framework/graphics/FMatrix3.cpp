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
