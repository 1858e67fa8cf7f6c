#include "contentc/sound/Synthesis.h"

#include "framework/core/FString.h"

#include <cmath>
#include <numbers>

namespace contentc {
namespace {

constexpr double k_turn = 2 * std::numbers::pi;
constexpr double k_highestPartial = 16000;

/// The frequency at each frame. It glides evenly in pitch, and trembles by `vibrato=hertz,semitones`.
std::vector<double> frequencies(const Layer& layer)
{
    std::vector<double> octaves;
    for (const Word& word : layer.line.arguments) {
        for (const std::string_view item : FString::split(word.text, ',')) {
            const double hertz = layer.line.toNumber(item);
            if (hertz <= 0)
                layer.line.fail("a frequency must be above 0");
            octaves.push_back(std::log2(hertz * layer.pitch));
        }
    }
    const std::vector<double> vibrato = layer.line.numbersOption("vibrato", {0, 0});
    std::vector<double> hertz(layer.frames());
    for (std::size_t i = 0; i < hertz.size(); ++i) {
        const double time = static_cast<double>(i) / Wave::k_rate;
        hertz[i] =
            std::exp2(along(octaves, time / layer.seconds) + std::sin(k_turn * vibrato[0] * time) * vibrato[1] / 12);
    }
    return hertz;
}

/// The multiples of the frequency that sound; each is as much softer as it is higher.
std::vector<double> partials(const Node& line)
{
    const std::string wave = line.option("wave", "sine");
    if (wave == "sine")
        return numbers(line, "partials", {1});
    if (wave != "saw" && wave != "square")
        line.fail("a wave is sine, saw or square");
    std::vector<double> harmonics;
    for (int harmonic = 1; harmonic <= 32; harmonic += wave == "square" ? 2 : 1)
        harmonics.push_back(harmonic);
    return harmonics;
}

} // namespace

Wave makeTone(Layer& layer)
{
    layer.expect(1, Node::k_any, "wave partials vibrato");
    const std::vector<double> multiples = partials(layer.line);
    Signal signal;
    double phase = 0;
    for (const double hertz : frequencies(layer)) {
        double sum = 0;
        for (const double multiple : multiples)
            sum += hertz * multiple < k_highestPartial ? std::sin(phase * multiple) / multiple : 0;
        signal.push_back(static_cast<float>(sum));
        phase += k_turn * hertz / Wave::k_rate;
    }
    return Wave::mono(std::move(signal));
}

Wave makeNoise(Layer& layer)
{
    layer.expect(1, Node::k_any, "sharpness vibrato");
    const double sharpness = layer.line.numberOption("sharpness", 1);
    if (sharpness <= 0)
        layer.line.fail("the sharpness must be above 0");
    // One filter alone lets too much hiss through on either side.
    Filter first(1000, sharpness);
    Filter second = first;
    Signal signal;
    for (const double hertz : frequencies(layer)) {
        first.tune(hertz);
        second.tune(hertz);
        signal.push_back(second(first(layer.dice.noise()).band).band);
    }
    return Wave::mono(std::move(signal));
}

} // namespace contentc
