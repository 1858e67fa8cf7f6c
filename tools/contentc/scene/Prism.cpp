// An outline, given depth.

#include "contentc/scene/Grid.h"
#include "contentc/scene/Space.h"

namespace contentc {
namespace {

using Outline = std::vector<FPointF>;

/// Positive when the three are counter-clockwise, with y up.
float turning(FPointF a, FPointF b, FPointF c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Cuts corners off a counter-clockwise outline until none is left.
Outline triangulate(const Node& line, Outline outline)
{
    Outline triangles;
    for (std::size_t i = 0, tries = 0; outline.size() > 2; ++i) {
        const std::size_t count = outline.size();
        const FPointF a = outline[i % count], b = outline[(i + 1) % count], c = outline[(i + 2) % count];
        const auto isInside = [&](FPointF p) {
            return p != a && p != b && p != c && turning(a, b, p) >= 0 && turning(b, c, p) >= 0 &&
                   turning(c, a, p) >= 0;
        };
        if (turning(a, b, c) >= 0 && std::ranges::none_of(outline, isInside)) {
            triangles.insert(triangles.end(), {a, b, c});
            outline.erase(outline.begin() + static_cast<std::ptrdiff_t>((i + 1) % count));
            tries = 0;
        } else if (++tries > count) {
            line.fail("the outline crosses itself");
        }
    }
    return triangles;
}

} // namespace

Mesh makePrism(const Node& line, const Weights& weights)
{
    expectShape(line, 3, Node::k_any, "depth");
    Outline outline = pairsOf(line);
    float area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i)
        area += turning({}, outline[i], outline[(i + 1) % outline.size()]);
    if (area < 0)
        std::ranges::reverse(outline);

    const auto [left, right] = std::ranges::minmax(outline, {}, &FPointF::x);
    const auto [bottom, top] = std::ranges::minmax(outline, {}, &FPointF::y);
    const FPointF corner{left.x, top.y}, size{right.x - left.x, top.y - bottom.y};
    const auto layer = [&](const Outline& points, float z) {
        Row row;
        for (const FPointF p : points)
            row.push_back({{p.x, p.y, z}, {}, {(p.x - corner.x) / size.x, (corner.y - p.y) / size.y}, weights});
        return row;
    };

    const float half = floatOption(line, "depth", 1) / 2;
    const Outline face = triangulate(line, outline);
    Patch patch{.vertices = layer(face, -half)};
    const Row back = layer(face, half);
    patch.vertices.insert(patch.vertices.end(), back.rbegin(), back.rend());
    outline.push_back(outline.front());
    stitch(patch, layer(outline, -half), layer(outline, half));
    return {patch};
}

} // namespace contentc
