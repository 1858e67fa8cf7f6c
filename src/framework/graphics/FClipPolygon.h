#pragma once

#include "framework/graphics/FMatrix3.h"

#include <array>
#include <span>

/// A convex polygon that needs no heap: a clip region, or what is left of a quad inside one. It knows when it is an
/// upright rectangle, which it nearly always is.
class FClipPolygon {
public:
    static constexpr std::size_t k_capacity = 40;

    FClipPolygon() = default;
    /// The upright rectangle between two opposite corners. Empty when it has no area.
    FClipPolygon(FPointF corner, FPointF opposite);
    explicit FClipPolygon(const FRect& rect);

    /// Where a transform puts the rectangle from (0, 0) to `size`.
    static FClipPolygon placed(FPointF size, const FMatrix3& transform);
    /// Points beyond the capacity are refused, and those on a straight edge dropped.
    static FClipPolygon convexHull(std::span<const FPointF> points);

    /// Clockwise on the screen, from the leftmost of the topmost.
    std::span<const FPointF> vertices() const { return {m_points.data(), m_count}; }
    bool isEmpty() const { return m_count == 0; }
    bool isRect() const { return m_isRect; }

    /// The right and bottom edges of a rectangle are outside it.
    bool containsPoint(FPointF point) const;
    FClipPolygon intersect(const FClipPolygon& other) const;

    bool operator==(const FClipPolygon& other) const;

private:
    void addPoint(FPointF point);
    FClipPolygon cutBy(FPointF from, FPointF to) const;

    std::array<FPointF, k_capacity> m_points;
    std::size_t m_count = 0;
    bool m_isRect = false;
};
