#pragma once

#include "platform/Geometry.h"

#include <array>

/// A flat ground seen in perspective, such as a green or a board drawn as a picture: a projective map from ground
/// units to the picture's pixels and its inverse, with the picture placed on the screen by its corner and scale.
/// Ground points map to where the picture shows them, and screen points back to the ground under them.
class PerspectiveMap {
public:
    /// Rows of the map of (x, y, 1) to (u, v, w); the picture's point is (u / w, v / w).
    using Matrix = std::array<std::array<double, 3>, 3>;

    /// The matrix must be invertible: a ground that the picture shows edge on has no map back.
    explicit PerspectiveMap(const Matrix& groundToPicture);

    /// Where the picture's top-left corner lies on the screen, and how many screen pixels one of its pixels takes.
    void place(FPointF corner, FPointF scale);

    FPointF toScreen(FPointF ground) const;
    FPointF screenToGround(FPointF screen) const;
    /// Truncated towards zero, as a widget is placed.
    FPoint groundToScreen(FPointF ground) const;
    /// Screen pixels that one ground unit across takes at that point: how large a thing lying there is drawn.
    float widthAt(FPointF ground) const;

    const Matrix& inverse() const { return m_toGround; }

private:
    Matrix m_toPicture;
    Matrix m_toGround;
    FPointF m_corner;
    FPointF m_scale{1, 1};
};
