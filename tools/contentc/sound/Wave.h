#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace contentc {

/// One channel of sound; full scale is 1.
using Signal = std::vector<float>;

float fromDecibels(double decibels);

/// Stereo sound on its way to a file. Levels are in decibels below full scale, times in seconds.
struct Wave {
    static constexpr int k_rate = 44100;

    int rate = k_rate;
    Signal left;
    Signal right;

    /// Braces run in order: the left channel is copied before the right takes the signal.
    static Wave mono(Signal signal, int rate = k_rate) { return {rate, signal, std::move(signal)}; }

    int frames() const { return static_cast<int>(left.size()); }
    int framesIn(double seconds) const;
    void resize(int frameCount);
    void dropStart(int frameCount);

    /// Grows to hold what is added. A pan runs from -1, left, to 1.
    void add(const Wave& other, int at, float gain = 1, double pan = 0);
    void add(const Signal& signal, int at, float gain = 1, double pan = 0);
    void scale(float gain);
    void foldToMono();

    float peak() const;
    /// The RMS of the stretches that are not pauses, as a factor.
    float loudness() const;
    void setLoudness(double decibels);
    /// Ducks the peaks, smoothly, to below the ceiling.
    void limit(double ceiling);

    /// Cuts off the end from where it stays so far below the peak, and fades what is left into silence.
    void trimEnd(double belowPeak);
    /// Cuts off the silence before the sound, but for a breath.
    void trimStart(double belowPeak);

    enum class Join {
        k_alike,  ///< The loop's end repeats the notes before its start.
        k_unlike, ///< Noise, such as a crowd.
    };
    /// Blends the loop's end into what comes before its start, so that the jump cannot be heard. What follows the
    /// end is replaced by a little of the start, for a lossy encoder to see.
    void closeLoop(int start, int length, Join join);

    std::vector<std::int16_t> toSamples(int channels) const;
};

} // namespace contentc
