#pragma once

#include "contentc/sound/Filters.h"
#include "contentc/source/Node.h"

namespace contentc {

/// One line of a recipe, with what the sound around it adds.
struct Layer {
    const Node& line;
    double seconds;
    /// A factor on every frequency.
    double pitch;
    Dice dice;

    int frames() const { return Wave().framesIn(seconds); }
    /// Fails on options other than these and those of every layer.
    void expect(std::size_t least, std::size_t most, std::string_view ownOptions) const;
};

inline constexpr std::string_view k_layerOptions = "gain pan at shape decay";

/// The numbers of `key=a,b,c`, however many.
std::vector<double> numbers(const Node& line, std::string_view key, std::vector<double> fallback);

/// The value on a path through evenly spaced points, from 0 at the first to 1 at the last.
double along(const std::vector<double>& points, double share);

/// Applies `shape=`, a path of volumes over the wave's length, and `decay=`, the seconds it takes to lose 60 dB.
void applyShape(Wave& wave, const Node& line);

} // namespace contentc
