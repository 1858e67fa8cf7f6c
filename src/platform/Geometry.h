#pragma once

#include <algorithm>

/// Plain pixel coordinates, shared by every layer. x runs to the right, y downwards.

struct FPoint {
    int x = 0;
    int y = 0;

    friend constexpr FPoint operator+(FPoint a, FPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr FPoint operator-(FPoint a, FPoint b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr FPoint operator-(FPoint a) { return {-a.x, -a.y}; }
    friend constexpr bool operator==(FPoint, FPoint) = default;
};

struct FPointF {
    float x = 0;
    float y = 0;

    friend constexpr FPointF operator+(FPointF a, FPointF b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr FPointF operator-(FPointF a, FPointF b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr FPointF operator*(FPointF a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(FPointF, FPointF) = default;
};

constexpr FPointF toFloat(FPoint point)
{
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

struct FSize {
    int width = 0;
    int height = 0;

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(FSize, FSize) = default;
};

/// The right and bottom edges are not part of the rectangle.
struct FRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr FRect at(FPoint origin, FSize size)
    {
        return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
    }
    static constexpr FRect around(FPoint center, FSize size)
    {
        return at({center.x - size.width / 2, center.y - size.height / 2}, size);
    }
    static constexpr FRect between(FPoint topLeft, FPoint bottomRight)
    {
        return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr FSize size() const { return {width(), height()}; }
    constexpr FPoint topLeft() const { return {left, top}; }
    constexpr FPoint center() const { return {left + width() / 2, top + height() / 2}; }
    constexpr bool isEmpty() const { return size().isEmpty(); }
    constexpr bool contains(FPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr FRect movedBy(FPoint d) const { return {left + d.x, top + d.y, right + d.x, bottom + d.y}; }
    /// Of no size when the two do not overlap.
    constexpr FRect intersected(const FRect& other) const
    {
        const FPoint from{std::max(left, other.left), std::max(top, other.top)};
        return between(
            from, {std::max(from.x, std::min(right, other.right)), std::max(from.y, std::min(bottom, other.bottom))});
    }
    /// The least rectangle round both.
    constexpr FRect united(const FRect& other) const
    {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    friend constexpr bool operator==(const FRect&, const FRect&) = default;
};

/// The size that every screen is laid out and drawn in, whatever the size of the window.
inline constexpr FSize k_screenSize{800, 600};
