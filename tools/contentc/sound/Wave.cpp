#include "contentc/sound/Wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentc {
namespace {

void addTo(Signal& target, const Signal& source, int at, float gain)
{
    target.resize(std::max(target.size(), at + source.size()));
    for (std::size_t i = 0; i < source.size(); ++i)
        target[at + i] += source[i] * gain;
}

float sideGain(float gain, double towards)
{
    return gain * static_cast<float>(std::sqrt(1 + std::clamp(towards, -1.0, 1.0)));
}

float sizeAt(const Wave& wave, int frame)
{
    return std::max(std::abs(wave.left[frame]), std::abs(wave.right[frame]));
}

void scaleAt(Wave& wave, int frame, float gain)
{
    wave.left[frame] *= gain;
    wave.right[frame] *= gain;
}

} // namespace

float fromDecibels(double decibels)
{
    return static_cast<float>(std::pow(10, decibels / 20));
}

int Wave::framesIn(double seconds) const
{
    return static_cast<int>(std::lround(seconds * rate));
}

void Wave::resize(int frameCount)
{
    left.resize(frameCount);
    right.resize(frameCount);
}

void Wave::dropStart(int frameCount)
{
    for (Signal* channel : {&left, &right})
        channel->erase(channel->begin(), channel->begin() + frameCount);
}

void Wave::add(const Wave& other, int at, float gain, double pan)
{
    addTo(left, other.left, at, sideGain(gain, -pan));
    addTo(right, other.right, at, sideGain(gain, pan));
}

void Wave::add(const Signal& signal, int at, float gain, double pan)
{
    addTo(left, signal, at, sideGain(gain, -pan));
    addTo(right, signal, at, sideGain(gain, pan));
}

void Wave::scale(float gain)
{
    for (int i = 0; i < frames(); ++i)
        scaleAt(*this, i, gain);
}

void Wave::foldToMono()
{
    for (int i = 0; i < frames(); ++i)
        left[i] = right[i] = (left[i] + right[i]) / 2;
}

float Wave::peak() const
{
    float largest = 0;
    for (int i = 0; i < frames(); ++i)
        largest = std::max(largest, sizeAt(*this, i));
    return largest;
}

float Wave::loudness() const
{
    const int block = framesIn(0.05);
    std::vector<double> powers(frames() / block + 1);
    for (int i = 0; i < frames(); ++i)
        powers[i / block] += (left[i] * left[i] + right[i] * right[i]) / (2.0 * block);

    // Blocks 15 dB below the loudest count as pauses.
    const double gate = std::ranges::max(powers) / 32;
    std::erase_if(powers, [gate](double power) { return power < gate; });
    double sum = 0;
    for (const double power : powers)
        sum += power;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(powers.size())));
}

void Wave::setLoudness(double decibels)
{
    if (const float now = loudness(); now > 0)
        scale(fromDecibels(decibels) / now);
}

void Wave::limit(double ceiling)
{
    const float top = fromDecibels(ceiling);
    const auto recover = [](float gain, int frameCount) { return gain + (1 - gain) / static_cast<float>(frameCount); };
    const int attack = framesIn(0.002);
    const int release = framesIn(0.06);

    // Backwards, the gain comes down ahead of each peak; forwards, it goes up slowly after it.
    Signal gains(frames());
    float gain = 1;
    for (int i = frames() - 1; i >= 0; --i)
        gains[i] = gain = std::min(recover(gain, attack), top / std::max(top, sizeAt(*this, i)));
    for (int i = 0; i < frames(); ++i) {
        gain = std::min(recover(gain, release), gains[i]);
        scaleAt(*this, i, gain);
    }
}

void Wave::trimEnd(double belowPeak)
{
    const float floor = peak() * fromDecibels(belowPeak);
    int end = frames();
    while (end > 0 && sizeAt(*this, end - 1) <= floor)
        --end;
    resize(end);
    const int fade = std::min(end / 8, framesIn(0.03));
    for (int i = 0; i < fade; ++i)
        scaleAt(*this, end - 1 - i, static_cast<float>(i) / static_cast<float>(fade));
}

void Wave::trimStart(double belowPeak)
{
    // A recording's hiss has stray samples over the floor: the sound starts where a short stretch is as loud on
    // average, and a little before that is kept for the breath.
    const double floor = peak() * fromDecibels(belowPeak);
    const int stretch = std::max(1, framesIn(0.005));
    double power = 0;
    int start = 0;
    for (; start < frames(); ++start) {
        power += static_cast<double>(sizeAt(*this, start)) * sizeAt(*this, start);
        if (start >= stretch)
            power -= static_cast<double>(sizeAt(*this, start - stretch)) * sizeAt(*this, start - stretch);
        if (power > floor * floor * stretch)
            break;
    }
    start = std::max(0, start - stretch + 1);
    dropStart(std::max(0, start - framesIn(0.02)));
}

void Wave::closeLoop(int start, int length, Join join)
{
    const int fade = std::min({start, length, framesIn(join == Join::k_alike ? 0.1 : 0.5)});
    const int end = start + length;
    resize(end + framesIn(0.1));
    for (Signal* channel : {&left, &right}) {
        Signal& signal = *channel;
        for (int back = 1; back <= fade; ++back) {
            const double angle = std::numbers::pi / 2 * back / fade;
            // Like sounds add up by their size, unlike ones by their power.
            const double power = join == Join::k_alike ? 2 : 1;
            signal[end - back] = static_cast<float>(signal[end - back] * std::pow(std::sin(angle), power) +
                                                    signal[start - back] * std::pow(std::cos(angle), power));
        }
        for (int i = end; i < frames(); ++i)
            signal[i] = signal[i - length];
    }
}

std::vector<std::int16_t> Wave::toSamples(int channels) const
{
    std::vector<std::int16_t> samples;
    samples.reserve(left.size() * channels);
    for (int i = 0; i < frames(); ++i) {
        for (int channel = 0; channel < channels; ++channel) {
            const float value = std::clamp(channel == 0 ? left[i] : right[i], -1.0f, 1.0f);
            samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
        }
    }
    return samples;
}

} // namespace contentc
