#pragma once

#include "framework/core/FIsaacGenerator.h"

#include <cstdint>
#include <iterator>
#include <mutex>
#include <utility>

/// A source of chance that any thread may draw from. The same seed always gives the same draws.
class FRandom {
public:
    explicit FRandom(std::uint32_t seedValue) { seed(seedValue); }

    void seed(std::uint32_t value);
    std::uint32_t next();
    /// Uniform from `low` to `high`, both included.
    std::uint32_t range(std::uint32_t low, std::uint32_t high);
    /// The same for signed bounds.
    int random(int low, int high);
    /// Normally distributed; the standard deviation is the square of `spread`.
    float gaussian(float mean, float spread);

    /// A position among `count` things; there must be at least one.
    std::size_t index(std::size_t count);

    template <class Range>
    decltype(auto) pick(Range& choices)
    {
        return choices[index(std::size(choices))];
    }

    template <class Range>
    void shuffle(Range& items)
    {
        for (std::size_t left = std::size(items); left > 1; --left)
            std::swap(items[left - 1], items[index(left)]);
    }

private:
    std::mutex m_mutex;
    FIsaacGenerator m_generator;
};

/// Draws from the program's source, `service<FRandom>()`.
int randomRange(int low, int high);
float randomNormal(float mean, float spread);
