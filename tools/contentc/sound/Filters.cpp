#include "contentc/sound/Filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace contentc {
namespace {

constexpr double k_roomSeconds = 1.4;

/// The path from one wall to the next. A sound comes out of it later, softer and duller.
struct Echo {
    explicit Echo(int frames = 1) : line(frames), loss(fromDecibels(-60.0 * frames / (k_roomSeconds * Wave::k_rate))) {}

    float read() { return dulled += 0.6f * (line[at] * loss - dulled); }
    void write(float value)
    {
        line[at] = value;
        at = at + 1 < line.size() ? at + 1 : 0;
    }

    Signal line;
    float loss;
    std::size_t at = 0;
    float dulled = 0;
};

/// Shares each path's sound out among all the paths, without making it louder.
void scatter(std::array<float, 8>& paths)
{
    for (std::size_t half = 1; half < paths.size(); half *= 2) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (i & half)
                continue;
            const float sum = paths[i] + paths[i + half];
            paths[i + half] = (paths[i] - paths[i + half]) / std::numbers::sqrt2_v<float>;
            paths[i] = sum / std::numbers::sqrt2_v<float>;
        }
    }
}

} // namespace

Filter::Filter(double hertz, double sharpness, int rate) : m_rate(rate), m_damping(static_cast<float>(1 / sharpness))
{
    tune(hertz);
}

void Filter::tune(double hertz)
{
    m_gain = static_cast<float>(std::tan(std::numbers::pi * std::min(hertz / m_rate, 0.49)));
}

Filter::Output Filter::operator()(float input)
{
    const float high = (input - (m_damping + m_gain) * m_band - m_low) / (1 + m_gain * (m_damping + m_gain));
    const float band = m_gain * high + m_band;
    const float low = m_gain * band + m_low;
    m_band = m_gain * high + band;
    m_low = m_gain * band + low;
    return {low, band * m_damping, high};
}

void keepBand(Wave& wave, double lowest, double highest)
{
    for (Signal* channel : {&wave.left, &wave.right}) {
        Filter bottom(lowest, 0.707, wave.rate);
        Filter top(highest, 0.707, wave.rate);
        for (float& sample : *channel)
            sample = top(bottom(sample).high).low;
    }
}

void addRoom(Wave& wave, double share)
{
    if (share <= 0)
        return;
    // Primes, so that the echoes never line up.
    std::array echoes{Echo(601), Echo(857), Echo(1123), Echo(1399), Echo(1709), Echo(2003), Echo(2381), Echo(2797)};
    Filter bass(200);
    const auto wet = static_cast<float>(share / 4);
    wave.resize(wave.frames() + wave.framesIn(k_roomSeconds));
    for (int i = 0; i < wave.frames(); ++i) {
        std::array<float, 8> paths;
        std::ranges::transform(echoes, paths.begin(), &Echo::read);
        scatter(paths);
        const float input = bass((wave.left[i] + wave.right[i]) / 2).high;
        for (std::size_t path = 0; path < paths.size(); ++path)
            echoes[path].write(paths[path] + input);
        wave.left[i] += (paths[1] + paths[6]) * wet;
        wave.right[i] += (paths[2] + paths[5]) * wet;
    }
}

} // namespace contentc
