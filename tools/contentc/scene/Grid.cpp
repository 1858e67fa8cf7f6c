#include "contentc/scene/Grid.h"

#include "contentc/scene/Shapes.h"
#include "contentc/scene/Space.h"

namespace contentc {
namespace {

void addTriangle(Patch& patch, const Vertex& a, const Vertex& b, const Vertex& c)
{
    constexpr float k_leastArea = 1e-3f;
    if (length(cross(b.position - a.position, c.position - a.position)) > k_leastArea)
        patch.vertices.insert(patch.vertices.end(), {a, b, c});
}

} // namespace

void stitch(Patch& patch, const Row& upper, const Row& lower)
{
    for (std::size_t i = 0; i + 1 < upper.size(); ++i) {
        // The diagonals of the two halves mirror each other, so that a symmetric shape is shaded symmetrically.
        if (2 * i + 1 < upper.size()) {
            addTriangle(patch, upper[i], lower[i], lower[i + 1]);
            addTriangle(patch, upper[i], lower[i + 1], upper[i + 1]);
        } else {
            addTriangle(patch, upper[i], lower[i], upper[i + 1]);
            addTriangle(patch, upper[i + 1], lower[i], lower[i + 1]);
        }
    }
}

Patch makeGrid(int columns, int rows, const Weights& weights, const std::function<FVector3(float u, float v)>& place)
{
    Patch patch;
    Row upper;
    for (int y = 0; y <= rows; ++y) {
        Row row;
        for (int x = 0; x <= columns; ++x) {
            const FPointF at{static_cast<float>(x) / columns, static_cast<float>(y) / rows};
            row.push_back({place(at.x, at.y), {}, at, weights});
        }
        stitch(patch, upper, row);
        upper = std::move(row);
    }
    return patch;
}

FPointF roundel(float degrees, float square)
{
    const FPointF point{cosDegrees(degrees), sinDegrees(degrees)};
    const float power = 2 / (1 - std::clamp(square, -1.f, .95f));
    return point * std::pow(std::pow(std::abs(point.x), power) + std::pow(std::abs(point.y), power), -1 / power);
}

void expectShape(const Node& line, std::size_t least, std::size_t most, std::string_view keys)
{
    line.expect(least, most == Node::k_any ? most : most + line.hasFlag("mirror") + line.hasFlag("additive"),
                fmt::format("{} {}", keys, k_shapeOptions));
}

int countOption(const Node& line, std::string_view key, int fallback)
{
    constexpr int k_most = 400;
    const int count = line.integerOption(key, fallback);
    if (count < 1 || count > k_most)
        line.fail("{}= is from 1 to {}", key, k_most);
    return count;
}

} // namespace contentc
