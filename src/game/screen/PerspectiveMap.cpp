#include "game/screen/PerspectiveMap.h"

#include "framework/core/FDebug.h"

#include <cmath>

namespace {

PerspectiveMap::Matrix inverted(const PerspectiveMap::Matrix& m)
{
    // The adjugate over the determinant.
    const auto minor = [&m](int row0, int row1, int column0, int column1) {
        return m[row0][column0] * m[row1][column1] - m[row0][column1] * m[row1][column0];
    };
    const PerspectiveMap::Matrix adjugate{{
        {minor(1, 2, 1, 2), -minor(0, 2, 1, 2), minor(0, 1, 1, 2)},
        {-minor(1, 2, 0, 2), minor(0, 2, 0, 2), -minor(0, 1, 0, 2)},
        {minor(1, 2, 0, 1), -minor(0, 2, 0, 1), minor(0, 1, 0, 1)},
    }};
    const double determinant = m[0][0] * adjugate[0][0] + m[0][1] * adjugate[1][0] + m[0][2] * adjugate[2][0];
    FDebug::check(std::abs(determinant) > 1e-12, "the ground is seen edge on");
    PerspectiveMap::Matrix inverse{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            inverse[row][column] = adjugate[row][column] / determinant;
    return inverse;
}

FPointF apply(const PerspectiveMap::Matrix& m, double x, double y)
{
    const double w = m[2][0] * x + m[2][1] * y + m[2][2];
    return {static_cast<float>((m[0][0] * x + m[0][1] * y + m[0][2]) / w),
            static_cast<float>((m[1][0] * x + m[1][1] * y + m[1][2]) / w)};
}

} // namespace

PerspectiveMap::PerspectiveMap(const Matrix& groundToPicture)
    : m_toPicture(groundToPicture), m_toGround(inverted(groundToPicture))
{
}

void PerspectiveMap::place(FPointF corner, FPointF scale)
{
    m_corner = corner;
    m_scale = scale;
}

FPointF PerspectiveMap::toScreen(FPointF ground) const
{
    const FPointF picture = apply(m_toPicture, ground.x, ground.y);
    return {m_corner.x + picture.x * m_scale.x, m_corner.y + picture.y * m_scale.y};
}

FPointF PerspectiveMap::screenToGround(FPointF screen) const
{
    return apply(m_toGround, (screen.x - m_corner.x) / m_scale.x, (screen.y - m_corner.y) / m_scale.y);
}

FPoint PerspectiveMap::groundToScreen(FPointF ground) const
{
    const FPointF screen = toScreen(ground);
    return {static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

float PerspectiveMap::widthAt(FPointF ground) const
{
    const FPointF left = toScreen({ground.x - 0.5f, ground.y});
    const FPointF right = toScreen({ground.x + 0.5f, ground.y});
    return std::hypot(right.x - left.x, right.y - left.y);
}
