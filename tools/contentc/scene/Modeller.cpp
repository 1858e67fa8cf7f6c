#include "contentc/scene/Modeller.h"

#include "contentc/scene/CastWords.h"
#include "contentc/scene/Grid.h"
#include "contentc/scene/Shapes.h"
#include "contentc/scene/Space.h"

namespace contentc {
namespace {

constexpr std::array<std::string_view, 5> k_finishWords{"matte", "glow", "satin", "gloss", "metal"};

void forEachVertex(Mesh& mesh, const std::function<void(Vertex&)>& visit)
{
    for (Patch& patch : mesh)
        std::ranges::for_each(patch.vertices, visit);
}

/// Faces that meet at less than the crease angle are shaded as one smooth surface.
void findNormals(Mesh& mesh, float crease)
{
    struct Corner {
        Vertex* vertex;
        FVector3 face;
        float angle;
    };
    constexpr float k_cellsPerUnit = 97;
    std::map<std::array<int, 3>, std::vector<Corner>> corners;
    for (Patch& patch : mesh) {
        for (std::size_t i = 0; i < patch.vertices.size(); ++i) {
            const auto neighbour = [&](std::size_t step) {
                return patch.vertices[i - i % 3 + (i + step) % 3].position;
            };
            const FVector3 here = neighbour(0), next = unit(neighbour(1) - here), previous = unit(neighbour(2) - here);
            const FVector3 cell = here * k_cellsPerUnit + FVector3{.13f, .13f, .13f};
            corners[{roundToInt(cell.x), roundToInt(cell.y), roundToInt(cell.z)}].push_back(
                {&patch.vertices[i], unit(cross(previous, next)),
                 std::acos(std::clamp(dot(next, previous), -1.f, 1.f))});
        }
    }
    const float leastCosine = cosDegrees(crease);
    for (const auto& [cell, meeting] : corners) {
        for (const Corner& corner : meeting) {
            FVector3 sum;
            for (const Corner& other : meeting)
                sum += other.face * (dot(other.face, corner.face) >= leastCosine ? other.angle : 0);
            corner.vertex->normal = unit(sum);
            corner.vertex->position = meeting.front().vertex->position;
        }
    }
}

void transform(Mesh& mesh, const FMatrix4& matrix)
{
    const FMatrix4 inverse = invert(matrix);
    forEachVertex(mesh, [&](Vertex& vertex) {
        vertex.position = transformPoint(vertex.position, matrix);
        vertex.normal = unit(rotateByTranspose(inverse, vertex.normal));
    });
    const auto axis = [&](std::size_t row) {
        return FVector3{matrix[row * 4], matrix[row * 4 + 1], matrix[row * 4 + 2]};
    };
    if (dot(cross(axis(0), axis(1)), axis(2)) < 0) {
        for (Patch& patch : mesh)
            std::ranges::reverse(patch.vertices);
    }
}

/// The same on the other side of x = 0, bound to the bones of that side.
Mesh mirrorImage(Mesh mesh)
{
    FMatrix4 flip;
    flip[0] = -1;
    transform(mesh, flip);
    forEachVertex(mesh, [](Vertex& vertex) {
        Weights weights;
        for (const auto& [bone, share] : vertex.weights)
            weights[bone.ends_with('L') ? bone.substr(0, bone.size() - 1) + 'R' : bone] = share;
        vertex.weights = std::move(weights);
    });
    return mesh;
}

/// `opening=Upper,Lower,width,height,share` binds an eye or a mouth: the two bones carry the top and the bottom of that
/// ellipse and the corners stay, so that it can close to a straight or a curved line. It follows them by that share,
/// which lets one pose shut eyes of all sizes.
void bindOpening(Mesh& mesh, const Node& line)
{
    const std::vector<std::string> items = line.listOption("opening");
    if (items.size() != 5)
        line.fail("opening= is two bones, a width, a height and a share");
    const FPointF size{static_cast<float>(line.toNumber(items[2])), static_cast<float>(line.toNumber(items[3]))};
    const auto following = static_cast<float>(line.toNumber(items[4]));
    forEachVertex(mesh, [&](Vertex& vertex) {
        FPointF p{2 * vertex.position.x / size.x, 2 * vertex.position.y / size.y};
        p = p * (1 / std::max(1.f, std::hypot(p.x, p.y)));
        const float height = std::sqrt(std::max(0.f, 1 - p.x * p.x));
        for (auto& [bone, share] : vertex.weights)
            share *= 1 - height * following;
        vertex.weights[items[0]] = (height + p.y) / 2 * following;
        vertex.weights[items[1]] = (height - p.y) / 2 * following;
    });
}

/// `onto=radius` lays what was drawn in the plane z = 0 on the front of a ball round the origin.
void layOnBall(Mesh& mesh, float radius)
{
    forEachVertex(mesh, [&](Vertex& vertex) {
        const auto [x, y, z] = vertex.position;
        const FVector3 out = unit({x, y, -std::sqrt(std::max(0.f, radius * radius - x * x - y * y))});
        const FVector3 right = squareTo({1, 0, 0}, out);
        vertex.position = out * (radius - z);
        vertex.normal = unit(right * vertex.normal.x + cross(right, out) * vertex.normal.y - out * vertex.normal.z);
    });
}

Surface surfaceOf(const Node& line, Surface surface)
{
    surface.color = line.option("colour", line.findOption("texture") ? "#ffffff" : surface.color);
    surface.texture = line.option("texture", surface.texture);
    if (const std::string* finish = line.findOption("finish"))
        surface.finish = static_cast<Surface::Finish>(choose(line, *finish, k_finishWords));
    surface.additive |= line.hasFlag("additive");
    surface.where = line.where;
    return surface;
}

void addLine(Mesh& result, const Node& line, const Surface& outerSurface, const Weights& outerWeights)
{
    const Surface surface = surfaceOf(line, outerSurface);
    const Weights weights = weightsOption(line, outerWeights);
    Mesh mesh;
    if (line.keyword == "group") {
        expectShape(line, 0, 0, "");
        for (const Node& inner : line.children)
            addLine(mesh, inner, surface, weights);
    } else {
        mesh = makeShape(line, surface, weights);
        findNormals(mesh, floatOption(line, "crease", listHolds("box lathe prism", line.keyword) ? 40 : 100));
    }

    const std::vector<double> tile = line.numbersOption("tile", {1, 1});
    forEachVertex(mesh, [&](Vertex& vertex) {
        vertex.coordinates = {static_cast<float>(vertex.coordinates.x * tile[0]),
                              static_cast<float>(vertex.coordinates.y * tile[1])};
    });
    if (line.findOption("opening"))
        bindOpening(mesh, line);
    if (line.findOption("onto"))
        layOnBall(mesh, floatOption(line, "onto", 0));
    transform(mesh, placementOf(line));
    if (line.hasFlag("mirror"))
        std::ranges::move(mirrorImage(mesh), std::back_inserter(result));
    std::ranges::move(mesh, std::back_inserter(result));
}

} // namespace

Mesh buildMesh(const Node& model, std::string_view others)
{
    Mesh mesh;
    for (const Node& line : model.children) {
        if (!listHolds(others, line.keyword))
            addLine(mesh, line, {.color = "#ffffff"}, {});
    }
    return mesh;
}

} // namespace contentc
