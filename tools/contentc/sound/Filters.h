#pragma once

#include "contentc/sound/Wave.h"

#include <random>

namespace contentc {

/// A two-pole resonant filter, whose pitch may move while it runs.
class Filter final {
public:
    struct Output {
        float low;
        /// As loud as the input at the filter's own pitch.
        float band;
        float high;
    };

    /// The higher the sharpness, the narrower the band and the longer it rings.
    explicit Filter(double hertz, double sharpness = 0.707, int rate = Wave::k_rate);

    void tune(double hertz);
    Output operator()(float input);

private:
    int m_rate;
    float m_damping;
    float m_gain = 0;
    float m_band = 0;
    float m_low = 0;
};

/// Takes out what lies outside a band.
void keepBand(Wave& wave, double lowest, double highest);

/// Adds the echo of a theatre, which makes the wave longer. At a share of 1 it is as loud as the sound itself.
void addRoom(Wave& wave, double share);

/// Chance for synthesis: quick enough for noise, and the same on every build.
class Dice final {
public:
    explicit Dice(std::uint32_t seed) : m_engine(seed) {}

    double between(double low, double high) { return low + (high - low) * (m_engine() / 4294967296.0); }
    float noise() { return static_cast<float>(between(-1, 1)); }
    std::size_t index(std::size_t count) { return m_engine() % count; }

private:
    std::mt19937 m_engine;
};

} // namespace contentc
