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

/// The points met on the way to an intersection. Each cut by an edge may add one, so there is room for as many again as
/// a polygon holds: an intersection that fits in the end keeps every corner.
struct Outline {
    static constexpr std::size_t k_room = FClipPolygon::k_capacity * 2;

    /// Left unset beyond `count`, as a polygon's points are.
    union Storage {
        Storage() {}
        FPointF points[k_room];
    };

    Storage storage;
    std::size_t count = 0;

    void add(FPointF point)
    {
        if (count < k_room)
            storage.points[count++] = point;
    }
    std::span<FPointF> vertices() { return std::span(storage.points).first(count); }
};

/// Into `kept`, what lies on the inner side of one edge.
void cutBy(const Outline& outline, FPointF from, FPointF to, Outline& kept)
{
    kept.count = 0;
    for (std::size_t i = 0; i < outline.count; ++i) {
        const FPointF point = outline.storage.points[i];
        const FPointF next = outline.storage.points[(i + 1) % outline.count];
        const double here = side(from, to, point);
        const double there = side(from, to, next);
        if (here >= 0)
            kept.add(point);
        if (here * there < 0)
            kept.add(point + (next - point) * static_cast<float>(here / (here - there)));
    }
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
    // A sort holds so many points at a time. Those that do not fit join the corners found so far, which stand for all
    // the points before them; or, when those lay on one line, its two ends do.
    Outline sorted;
    FClipPolygon hull;
    std::size_t next = 0;
    do {
        std::span<const FPointF> before = hull.vertices();
        std::array<FPointF, 2> ends;
        if (hull.isEmpty() && sorted.count > 0) {
            ends = {sorted.storage.points[0], sorted.storage.points[sorted.count - 1]};
            before = ends;
        }
        sorted.count = 0;
        for (const FPointF point : before)
            sorted.add(point);
        for (; next < points.size() && sorted.count < Outline::k_room; ++next)
            if (std::isfinite(points[next].x) && std::isfinite(points[next].y))
                sorted.add(points[next]);
        std::ranges::sort(sorted.vertices(), isHigher);
        hull = sorted.count < 3 ? FClipPolygon() : hullOfSorted(sorted.vertices());
    } while (next < points.size());
    return hull;
}

FClipPolygon FClipPolygon::hullOfSorted(std::span<const FPointF> sorted)
{
    // The monotone chain: down the right side, then up the left. Each chain's last point starts the other. There is
    // room for the first chain and for every point, which the second may hold for a while.
    union Corners {
        Corners() {}
        FPointF points[2 * Outline::k_room];
    } corners;
    std::size_t count = 0;
    const auto addChain = [&](auto&& candidates) {
        const std::size_t start = count;
        for (const FPointF point : candidates) {
            while (count >= start + 2 && side(corners.points[count - 2], corners.points[count - 1], point) <= 0)
                --count;
            corners.points[count++] = point;
        }
        --count;
    };
    const std::span<const FPointF> points = sorted.first(std::min(sorted.size(), Outline::k_room));
    addChain(points);
    addChain(points | std::views::reverse);
    if (count < 3)
        return {};

    // Past the capacity, corners are left out evenly all the way round, so that what is kept still spans the whole.
    FClipPolygon hull;
    if (count <= k_capacity)
        for (const FPointF corner : std::span(corners.points).first(count))
            hull.append(corner);
    else
        for (std::size_t i = 0; i < k_capacity; ++i)
            hull.append(corners.points[i * count / k_capacity]);
    const FClipPolygon box(hull.m_storage.points[0], hull.m_storage.points[2]);
    return hull == box ? box : hull;
}

bool FClipPolygon::addPoint(FPointF point)
{
    if (m_count >= k_capacity)
        return false;
    std::array<FPointF, k_capacity + 1> corners;
    std::ranges::copy(vertices(), corners.begin());
    corners[m_count] = point;
    const FClipPolygon hull = convexHull(std::span(corners).first(m_count + 1));
    if (hull.isEmpty()) {
        append(point);
        m_isRect = false;
    } else {
        *this = hull;
    }
    return true;
}

bool FClipPolygon::containsPoint(FPointF point) const
{
    if (m_isRect)
        return point.x >= m_storage.points[0].x && point.y >= m_storage.points[0].y &&
               point.x < m_storage.points[2].x && point.y < m_storage.points[2].y;
    // A point on an edge is inside, but one on corners that still lie on a line is not: they hold no area.
    bool within = false;
    for (std::size_t i = 0; i < m_count; ++i) {
        const double where = side(m_storage.points[i], m_storage.points[(i + 1) % m_count], point);
        if (where < 0)
            return false;
        within = within || where > 0;
    }
    return within;
}

FClipPolygon FClipPolygon::intersectPolygons(const FClipPolygon& other) const
{
    if (m_count < 3 || other.m_count < 3)
        return {};
    std::array<Outline, 2> rests;
    for (const FPointF point : other.vertices())
        rests[0].add(point);
    for (std::size_t i = 0; i < m_count; ++i)
        cutBy(rests[i % 2], m_storage.points[i], m_storage.points[(i + 1) % m_count], rests[(i + 1) % 2]);
    return convexHull(rests[m_count % 2].vertices());
}

bool FClipPolygon::equals(const FClipPolygon& other) const
{
    return std::ranges::equal(vertices(), other.vertices());
}
