// Shapes that are swept along a path.

#include "contentc/scene/Grid.h"
#include "contentc/scene/Shapes.h"
#include "contentc/scene/Space.h"

namespace contentc {
namespace {

/// One cross-section.
struct Station {
    FVector3 centre;
    /// The radius across (along x for an upright tube) and the other one; z is not used.
    FVector3 radius{1, 1, 0};
    float v = 0;
    Weights weights;
    /// Of the band that starts here, when it is not the shape's.
    std::string color;
};

struct Sweep {
    int sides = 10;
    float square = 0;
    float flutes = 0;
    bool closed = false;
};

std::vector<Station> readStations(const Node& line, const Weights& weights)
{
    std::vector<Station> stations;
    Station station{.weights = weights};
    for (const Node& point : line.children) {
        point.expect(1, 2, "r bone colour v");
        const std::vector<double> radius = point.numbersOption("r", {station.radius.x, station.radius.y});
        const float evenly = static_cast<float>(stations.size()) / static_cast<float>(line.children.size() - 1);
        station = {toVector(point, point.word(0)),
                   {static_cast<float>(radius[0]), static_cast<float>(radius[1]), 0},
                   floatOption(point, "v", evenly),
                   weightsOption(point, station.weights),
                   point.option("colour", station.color)};
        stations.push_back(station);
    }
    if (stations.size() < 2)
        line.fail("a tube needs two or more lines 'via' under it");
    return stations;
}

/// Puts more stations in, on a curve through the given ones.
std::vector<Station> smooth(const std::vector<Station>& given, int steps)
{
    std::vector<Station> stations;
    for (std::size_t i = 0; i + 1 < given.size(); ++i) {
        for (int step = 0; step < steps; ++step) {
            const float t = static_cast<float>(step) / steps;
            const auto curve = [&](FVector3 Station::*field) {
                const FVector3 a = given[i ? i - 1 : 0].*field, b = given[i].*field, c = given[i + 1].*field;
                const FVector3 d = given[std::min(i + 2, given.size() - 1)].*field;
                return b + ((c - a) + ((a * 2 - b * 5 + c * 4 - d) + ((b - c) * 3 + d - a) * t) * t) * (t / 2);
            };
            Station& station = stations.emplace_back(given[i]);
            station.centre = curve(&Station::centre);
            station.radius = curve(&Station::radius);
            station.v = std::lerp(given[i].v, given[i + 1].v, t);
            for (auto& [bone, share] : station.weights)
                share *= 1 - t;
            for (const auto& [bone, share] : given[i + 1].weights)
                station.weights[bone] += share * t;
        }
    }
    stations.push_back(given.back());
    return stations;
}

/// The stations of a dome that closes the end, from the tube outwards.
std::vector<Station> dome(const Station& end, const Station& neighbour)
{
    const FVector3 reach = unit(end.centre - neighbour.centre) * std::min(end.radius.x, end.radius.y);
    std::vector<Station> stations;
    for (const float angle : {32.f, 62.f, 90.f}) {
        if (angle == 32 && length(reach) < 2)
            continue;
        Station& station = stations.emplace_back(end);
        station.centre += reach * sinDegrees(angle);
        station.radius = end.radius * cosDegrees(angle);
    }
    return stations;
}

Mesh sweep(const std::vector<Station>& stations, const Sweep& options)
{
    Mesh mesh;
    Row upper;
    const auto second =
        std::ranges::find_if(stations, [&](const Station& other) { return other.centre != stations[0].centre; });
    FVector3 along = second == stations.end() ? FVector3{0, -1, 0} : unit(second->centre - stations[0].centre);
    FVector3 across = std::abs(along.x) < .7f ? FVector3{1, 0, 0} : FVector3{0, 1, 0};
    const std::size_t last = stations.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        const Station& station = stations[i];
        const Station& before = stations[i > 0 ? i - 1 : options.closed ? last - 1 : 0];
        const Station& after = stations[i < last ? i + 1 : options.closed ? 1 : last];
        const FVector3 heading = unit(unit(after.centre - station.centre) + unit(station.centre - before.centre));
        along = isZero(heading) ? along : heading;
        across = squareTo(across, along);

        Row row;
        for (int side = 0; side <= options.sides; ++side) {
            const float u = static_cast<float>(side) / options.sides;
            const FPointF point = roundel((u - .5f) * 360, options.square) * (side % 2 ? 1 - options.flutes : 1);
            const FVector3 offset =
                across * (point.y * station.radius.x) + cross(across, along) * (point.x * station.radius.y);
            row.push_back({station.centre + offset, {}, {u, station.v}, station.weights});
        }
        if (i > 0 && (mesh.empty() || mesh.back().surface.color != before.color))
            mesh.emplace_back().surface.color = before.color;
        if (i > 0)
            stitch(mesh.back(), upper, row);
        upper = std::move(row);
    }
    return mesh;
}

} // namespace

Mesh makeTube(const Node& line, const Weights& weights)
{
    expectShape(line, 0, 0, "sides smooth square flutes");
    std::vector<Station> stations = smooth(readStations(line, weights), countOption(line, "smooth", 1));
    if (line.children.back().hasFlag("round"))
        std::ranges::copy(dome(stations.back(), stations[stations.size() - 2]), std::back_inserter(stations));
    if (line.children.front().hasFlag("round")) {
        const std::vector<Station> start = dome(stations[0], stations[1]);
        stations.insert(stations.begin(), start.rbegin(), start.rend());
    }
    return sweep(stations,
                 {countOption(line, "sides", 10), floatOption(line, "square", 0), floatOption(line, "flutes", 0)});
}

Mesh makeRing(const Node& line, const Weights& weights)
{
    expectShape(line, 1, 1, "r sides steps square arc");
    const FPointF size = pairsOf(line).front() * .5f;
    const int steps = countOption(line, "steps", 16);
    const float arc = floatOption(line, "arc", 360);
    const float radius = floatOption(line, "r", 1);
    std::vector<Station> stations;
    for (int step = 0; step <= steps; ++step) {
        const float v = static_cast<float>(step) / steps;
        const FPointF point = roundel((v - .5f) * arc, floatOption(line, "square", 0));
        stations.push_back({{point.y * size.x, point.x * size.y, 0}, {radius, radius, 0}, v, weights, {}});
    }
    return sweep(stations, {.sides = countOption(line, "sides", 6), .closed = arc == 360});
}

} // namespace contentc
