#pragma once

#include "framework/graphics/FMatrix3.h"

#include <algorithm>
#include <array>
#include <span>

/// A convex polygon that needs no heap: a clip region, or what is left of a quad inside one. It knows when it is an
/// upright rectangle, which it nearly always is.
class FClipPolygon {
public:
    static constexpr std::size_t k_capacity = 40;

    FClipPolygon() {}
    FClipPolygon(const FClipPolygon& other) { *this = other; }
    /// Copies only the points in use: most polygons are rectangles, and the rest stay small.
    FClipPolygon& operator=(const FClipPolygon& other)
    {
        if (this == &other)
            return *this;
        std::copy_n(other.m_storage.points, other.m_count, m_storage.points);
        m_count = other.m_count;
        m_isRect = other.m_isRect;
        return *this;
    }
    /// The upright rectangle between two opposite corners. Empty when it has no area.
    FClipPolygon(FPointF corner, FPointF opposite)
    {
        const float left = std::min(corner.x, opposite.x);
        const float right = std::max(corner.x, opposite.x);
        const float top = std::min(corner.y, opposite.y);
        const float bottom = std::max(corner.y, opposite.y);
        if (left < right && top < bottom)
            becomeRect({left, top}, {right, bottom});
    }
    explicit FClipPolygon(const FRect& rect);
    /// Whatever it held before, it becomes the upright rectangle, or empty when that has no area.
    void setRect(const FRect& rect) { *this = FClipPolygon(rect); }
    /// The quad with these four corners, in whichever order they come; a rectangle when it is an upright one.
    FClipPolygon(FPointF a, FPointF b, FPointF c, FPointF d) : FClipPolygon(convexHull(std::array{a, b, c, d})) {}

    /// Where a transform puts the rectangle from (0, 0) to `size`.
    static FClipPolygon placed(FPointF size, const FMatrix3& transform)
    {
        if (transform.isUpright())
            return {transform.translation, transform.transform(size)};
        return placedTurned(size, transform);
    }
    /// Of any number of points. Points on a straight edge are dropped, and past the capacity, corners evenly round it.
    static FClipPolygon convexHull(std::span<const FPointF> points);

    /// Clockwise on the screen, from the leftmost of the topmost.
    std::span<const FPointF> vertices() const { return {m_storage.points, m_count}; }
    std::size_t vertexCount() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    bool isRect() const { return m_isRect; }

    /// Widens the polygon to the hull of its corners and `point`. Until three of them leave a line, they are kept as
    /// they come, with no area. Refused when the polygon already holds its capacity of corners.
    bool addPoint(FPointF point);

    /// The right and bottom edges of a rectangle are outside it.
    bool containsPoint(FPointF point) const;
    FClipPolygon intersect(const FClipPolygon& other) const
    {
        if (!m_isRect || !other.m_isRect)
            return intersectPolygons(other);
        const FPointF* mine = m_storage.points;
        const FPointF* theirs = other.m_storage.points;
        const FPointF from{std::max(mine[0].x, theirs[0].x), std::max(mine[0].y, theirs[0].y)};
        const FPointF to{std::min(mine[2].x, theirs[2].x), std::min(mine[2].y, theirs[2].y)};
        FClipPolygon both;
        if (from.x < to.x && from.y < to.y)
            both.becomeRect(from, to);
        return both;
    }

    /// The same corners: they are always kept in the same order.
    bool equals(const FClipPolygon& other) const;
    bool operator==(const FClipPolygon& other) const { return equals(other); }

private:
    static FClipPolygon placedTurned(FPointF size, const FMatrix3& transform);
    /// Of at least three points, sorted from the top down and, in each row, from the left; as many as a sort holds.
    static FClipPolygon hullOfSorted(std::span<const FPointF> sorted);
    FClipPolygon intersectPolygons(const FClipPolygon& other) const;
    /// Clockwise from the top left corner.
    void becomeRect(FPointF topLeft, FPointF bottomRight)
    {
        m_storage.points[0] = topLeft;
        m_storage.points[1] = {bottomRight.x, topLeft.y};
        m_storage.points[2] = bottomRight;
        m_storage.points[3] = {topLeft.x, bottomRight.y};
        m_count = 4;
        m_isRect = true;
    }
    void append(FPointF corner)
    {
        if (m_count < k_capacity)
            m_storage.points[m_count++] = corner;
    }

    /// Left unset beyond `m_count`, since a quad is clipped many times a frame and needs four points at most.
    union Storage {
        Storage() {}
        FPointF points[k_capacity];
    };

    Storage m_storage;
    std::size_t m_count = 0;
    bool m_isRect = false;
};
