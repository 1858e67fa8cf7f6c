#include "contentc/scene/Shapes.h"

#include "contentc/scene/Grid.h"
#include "contentc/scene/Space.h"
#include "framework/core/FString.h"

namespace contentc {
namespace {

/// Round the y axis from the back, so that the middle of a texture faces the front.
FVector3 around(float u, float radius, float y, float arc = 360, float square = 0)
{
    const FPointF point = roundel((u - .5f) * arc, square) * radius;
    return {point.y, y, -point.x};
}

/// Half of a shape's `width,height,depth`.
FVector3 halfSize(const Node& line)
{
    return toVector(line, line.word(0)) * .5f;
}

FPointF toPair(const Node& line, std::string_view text)
{
    const std::vector<std::string_view> items = FString::split(text, ',');
    if (items.empty() || items.size() > 2)
        line.fail("'{}' is not a pair of numbers", text);
    return {static_cast<float>(line.toNumber(items.front())), static_cast<float>(line.toNumber(items.back()))};
}

Mesh makeBall(const Node& line, const Weights& weights)
{
    expectShape(line, 1, 1, "sides rings square");
    const int sides = countOption(line, "sides", 12);
    const float square = floatOption(line, "square", 0);
    const FVector3 size = halfSize(line);
    return {makeGrid(sides, countOption(line, "rings", sides * 2 / 3), weights, [&](float u, float v) {
        const FPointF profile = roundel(v * 180, square);
        return multiply(around(u, profile.y, profile.x, 360, square), size);
    })};
}

Mesh makeBox(const Node& line, const Weights& weights)
{
    expectShape(line, 1, 1, "round cuts");
    const FVector3 size = halfSize(line);
    const float round = std::min({floatOption(line, "round", 0), size.x, size.y, size.z});
    const FVector3 core = size - FVector3{round, round, round};
    const int cuts = countOption(line, "cuts", 1);
    const int rim = round > 0 ? 2 : 0;
    const int cells = cuts + 2 * rim;

    Mesh mesh;
    for (const FVector3 side : {FVector3{}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}}) {
        const FMatrix4 turn = makeTurn(side);
        mesh.push_back(makeGrid(cells, cells, weights, [&](float u, float v) {
            // The cells of the rim lean outwards from the edge of the flat part.
            const auto flat = [&](float t) { return std::clamp((t * cells - rim) / cuts, 0.f, 1.f) * 2 - 1; };
            const auto lean = [&](float t) { return rim ? ((t * 2 - 1) * cells - flat(t) * cuts) / (2 * rim) : 0; };
            return multiply(transformDirection({flat(u), -flat(v), -1}, turn), core) +
                   transformDirection(normalize({lean(u), -lean(v), -1}), turn) * round;
        }));
    }
    return mesh;
}

Mesh makeQuad(const Node& line, const Weights& weights)
{
    expectShape(line, 1, 1, "cuts rows");
    const FPointF size = toPair(line, line.word(0));
    const int cuts = countOption(line, "cuts", 1);
    return {makeGrid(cuts, countOption(line, "rows", cuts), weights, [&](float u, float v) {
        return FVector3{(u - .5f) * size.x, (.5f - v) * size.y, 0};
    })};
}

/// Made of rings, or with `rows=` of upright strips, which leave no slivers when an opening shuts.
Mesh makeOval(const Node& line, const Weights& weights)
{
    expectShape(line, 1, 1, "sides rings rows square");
    const FPointF size = toPair(line, line.word(0));
    const float square = floatOption(line, "square", 0);
    const int sides = countOption(line, "sides", 16);
    const auto inRings = [&](float u, float v) {
        const FPointF point = roundel(u * 360, square) * (v / 2);
        return FVector3{point.x * size.x, point.y * size.y, 0};
    };
    const auto inStrips = [&](float u, float v) { return multiply(inRings(.5f - u / 2, 1), {1, 1 - 2 * v, 0}); };
    Patch patch = line.findOption("rows") ? makeGrid((sides + 1) / 2, countOption(line, "rows", 1), weights, inStrips)
                                          : makeGrid(sides, countOption(line, "rings", 1), weights, inRings);
    for (Vertex& vertex : patch.vertices)
        vertex.coordinates = {.5f + vertex.position.x / size.x, .5f - vertex.position.y / size.y};
    return {patch};
}

Mesh makeLathe(const Node& line, const Weights& weights)
{
    expectShape(line, 2, Node::k_any, "sides arc square flutes");
    const std::vector<FPointF> profile = pairsOf(line);
    const int sides = countOption(line, "sides", 24);
    const int rows = static_cast<int>(profile.size()) - 1;
    const float arc = floatOption(line, "arc", 360);
    const float square = floatOption(line, "square", 0);
    const float flutes = floatOption(line, "flutes", 0);
    return {makeGrid(sides, rows, weights, [&](float u, float v) {
        const FPointF point = profile[roundToInt(v * rows)];
        return around(u, point.x * (roundToInt(u * sides) % 2 ? 1 - flutes : 1), point.y, arc, square);
    })};
}

/// A head of hair: a dome that comes down to a hairline, and is tucked in there.
Mesh makeCap(const Node& line, const Weights& weights)
{
    expectShape(line, 1, 1, "edge sides rings hang flutes");
    std::vector<float> edge;
    for (const std::string_view angle : FString::split(line.option("edge"), ','))
        edge.push_back(static_cast<float>(line.toNumber(angle)));
    if (edge.empty())
        line.fail("edge= needs an angle");
    const FVector3 size = halfSize(line);
    const int sides = countOption(line, "sides", 24);
    const int rings = countOption(line, "rings", 6);
    const float hang = floatOption(line, "hang", 0);
    const float flutes = floatOption(line, "flutes", 0);

    return {makeGrid(sides, rings + 2, weights, [&](float u, float v) {
        const float place = (u + .5f) * static_cast<float>(edge.size());
        const auto index = static_cast<std::size_t>(place);
        const float lowest = std::lerp(edge[index % edge.size()], edge[(index + 1) % edge.size()], place - index);
        const int ring = roundToInt(v * (rings + 2));
        const float angle = ring <= rings ? (lowest - 4) * ring / rings : lowest;
        const float below = std::max(angle - 90, 0.f);
        const float tuck = ring <= rings ? 1 : ring == rings + 1 ? .94f : .5f;
        const float radius = std::lerp(sinDegrees(angle), 1.f, below > 0 ? hang : 0) * tuck;
        const float y = std::lerp(cosDegrees(angle), -below * k_radiansPerDegree, below > 0 ? hang : 0) * tuck;
        return multiply(around(u, radius * (roundToInt(u * sides) % 2 ? 1 - flutes : 1), y), size);
    })};
}

/// Any surface: each `row` under it lists its points.
Mesh makeSheet(const Node& line, const Weights& weights)
{
    expectShape(line, 0, 0, "");
    const Nodes& rows = line.children;
    const std::size_t columns = line.child("row").children.size();
    for (const Node& row : rows) {
        if (rows.size() < 2 || columns < 2 || row.children.size() != columns)
            row.fail("a sheet has two or more rows, each with the same two or more points");
    }
    const int width = static_cast<int>(columns) - 1;
    const int height = static_cast<int>(rows.size()) - 1;
    return {makeGrid(width, height, weights, [&](float u, float v) {
        const Node& point = rows[roundToInt(v * height)].children[roundToInt(u * width)];
        return toVector(point, point.word(0));
    })};
}

struct Shape {
    std::string_view keyword;
    Mesh (*make)(const Node&, const Weights&);
};

constexpr Shape k_shapes[] = {{"ball", makeBall},   {"box", makeBox},    {"quad", makeQuad},   {"oval", makeOval},
                              {"lathe", makeLathe}, {"cap", makeCap},    {"sheet", makeSheet}, {"tube", makeTube},
                              {"ring", makeRing},   {"prism", makePrism}};

} // namespace

std::vector<FPointF> pairsOf(const Node& line)
{
    std::vector<FPointF> pairs;
    for (const Word& word : line.arguments) {
        if (word.text != "mirror" && word.text != "additive")
            pairs.push_back(toPair(line, word.text));
    }
    if (pairs.empty() || (pairs.size() == 1 && line.keyword != "ring"))
        line.fail("a {} needs more points", line.keyword);
    return pairs;
}

Mesh makeShape(const Node& line, const Surface& surface, const Weights& weights)
{
    const auto shape = std::ranges::find(k_shapes, line.keyword, &Shape::keyword);
    if (shape == std::end(k_shapes))
        line.fail("unknown shape '{}'", line.keyword);
    Mesh mesh = shape->make(line, weights);
    for (Patch& patch : mesh) {
        // A band of a tube may have come with a colour of its own.
        const std::string own = patch.surface.color;
        patch.surface = surface;
        if (!own.empty()) {
            patch.surface.color = own;
            patch.surface.texture.clear();
        }
    }
    return mesh;
}

Weights weightsOption(const Node& line, const Weights& fallback)
{
    Weights weights;
    for (const std::string& item : line.listOption("bone")) {
        const std::size_t colon = item.find(':');
        weights[item.substr(0, colon)] =
            colon == item.npos ? 1 : static_cast<float>(line.toNumber(item.substr(colon + 1)));
    }
    return weights.empty() ? fallback : weights;
}

} // namespace contentc
