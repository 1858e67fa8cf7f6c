#include "framework/graphics/FClipPolygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ranges>

namespace {

/// Positive when `point` is on the inner side of an edge that runs clockwise on the screen.
double side(FPointF from, FPointF to, FPointF point)
{
    return (double{to.x} - from.x) * (double{point.y} - from.y) - (double{to.y} - from.y) * (double{point.x} - from.x);
}

bool isHigher(FPointF a, FPointF b)
{
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

} // namespace

FClipPolygon::FClipPolygon(const FRect& rect)
    : FClipPolygon(toFloat(rect.topLeft()), toFloat({rect.right, rect.bottom}))
{
}

FClipPolygon FClipPolygon::placedTurned(FPointF size, const FMatrix3& transform)
{
    return convexHull(std::array{transform.translation, transform.transform({size.x, 0}), transform.transform(size),
                                 transform.transform({0, size.y})});
}

FClipPolygon FClipPolygon::convexHull(std::span<const FPointF> points)
{
    FClipPolygon sorted;
    for (const FPointF point : points)
        if (std::isfinite(point.x) && std::isfinite(point.y))
            sorted.addPoint(point);
    if (sorted.m_count < 3)
        return {};
    std::ranges::sort(std::span(sorted.m_storage.points).first(sorted.m_count), isHigher);

    // The monotone chain: down the right side, then up the left. Each chain's last point starts the other.
    FClipPolygon hull;
    const auto addChain = [&hull](auto&& candidates) {
        FClipPolygon chain;
        for (const FPointF point : candidates) {
            while (chain.m_count >= 2 && side(chain.m_storage.points[chain.m_count - 2],
                                              chain.m_storage.points[chain.m_count - 1], point) <= 0)
                --chain.m_count;
            chain.addPoint(point);
        }
        for (const FPointF point : chain.vertices().first(chain.m_count - 1))
            hull.addPoint(point);
    };
    addChain(sorted.vertices());
    addChain(sorted.vertices() | std::views::reverse);
    if (hull.m_count < 3)
        return {};

    const FClipPolygon box(hull.m_storage.points[0], hull.m_storage.points[2]);
    return hull == box ? box : hull;
}

void FClipPolygon::addPoint(FPointF point)
{
    if (m_count < k_capacity)
        m_storage.points[m_count++] = point;
}

bool FClipPolygon::containsPoint(FPointF point) const
{
    if (m_isRect)
        return point.x >= m_storage.points[0].x && point.y >= m_storage.points[0].y &&
               point.x < m_storage.points[2].x && point.y < m_storage.points[2].y;
    for (std::size_t i = 0; i < m_count; ++i)
        if (side(m_storage.points[i], m_storage.points[(i + 1) % m_count], point) < 0)
            return false;
    return !isEmpty();
}

FClipPolygon FClipPolygon::intersectPolygons(const FClipPolygon& other) const
{
    if (isEmpty() || other.isEmpty())
        return {};
    FClipPolygon rest = other;
    for (std::size_t i = 0; i < m_count; ++i)
        rest = rest.cutBy(m_storage.points[i], m_storage.points[(i + 1) % m_count]);
    return convexHull(rest.vertices());
}

/// What lies on the inner side of one edge.
FClipPolygon FClipPolygon::cutBy(FPointF from, FPointF to) const
{
    FClipPolygon kept;
    for (std::size_t i = 0; i < m_count; ++i) {
        const FPointF point = m_storage.points[i];
        const FPointF next = m_storage.points[(i + 1) % m_count];
        const double here = side(from, to, point);
        const double there = side(from, to, next);
        if (here >= 0)
            kept.addPoint(point);
        if (here * there < 0)
            kept.addPoint(point + (next - point) * static_cast<float>(here / (here - there)));
    }
    return kept;
}

bool FClipPolygon::operator==(const FClipPolygon& other) const
{
    return std::ranges::equal(vertices(), other.vertices());
}
