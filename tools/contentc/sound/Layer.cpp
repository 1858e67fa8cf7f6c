#include "contentc/sound/Layer.h"

#include <algorithm>
#include <cmath>

namespace contentc {

void Layer::expect(std::size_t least, std::size_t most, std::string_view ownOptions) const
{
    line.expect(least, most, fmt::format("length {} {}", ownOptions, k_layerOptions));
}

std::vector<double> numbers(const Node& line, std::string_view key, std::vector<double> fallback)
{
    std::vector<double> values;
    for (const std::string& item : line.listOption(key))
        values.push_back(line.toNumber(item));
    if (values.empty())
        return fallback;
    return values;
}

double along(const std::vector<double>& points, double share)
{
    const double place = std::clamp(share, 0.0, 1.0) * static_cast<double>(points.size() - 1);
    const auto before = static_cast<std::size_t>(place);
    return std::lerp(points[before], points[std::min(before + 1, points.size() - 1)], place - std::floor(place));
}

void applyShape(Wave& wave, const Node& line)
{
    const std::vector<double> shape = numbers(line, "shape", {1});
    const double decay = line.numberOption("decay", 0);
    const double lossPerFrame = decay > 0 ? std::pow(0.001, 1 / (decay * wave.rate)) : 1;
    // Even the sharpest sound gets a moment to start and stop in, or it would click.
    const double start = wave.framesIn(0.0005);
    const double stop = wave.framesIn(0.004);
    double left = 1;
    for (int i = 0; i < wave.frames(); ++i, left *= lossPerFrame) {
        const double edge = std::min({1.0, i / start, (wave.frames() - 1 - i) / stop});
        const auto gain = static_cast<float>(along(shape, static_cast<double>(i) / wave.frames()) * left * edge);
        wave.left[i] *= gain;
        wave.right[i] *= gain;
    }
}

} // namespace contentc
