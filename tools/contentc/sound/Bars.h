#pragma once

#include "contentc/source/Node.h"

namespace contentc {

/// One thing played in a bar. Times are in beats, without swing.
struct Step {
    double start = 0;
    double length = 0;
    /// Without its marks.
    std::string text;
    Location where;

    bool accent = false;
    bool ghost = false;
    bool fall = false;
    /// In a bar cut into threes, which does not swing.
    bool triplet = false;

    double end() const { return start + length; }
};

/// The verbatim lines under a line of a score. A bar is shared evenly among its words, so its length is always right:
///
///     | c5 - . e5 | g5! - - - - - f5? e5~ | % |
///
/// `-` holds, even over a bar line, `.` rests, and `%` is the bar before. `!` is an accent, `?` a ghost, `~` a fall.
struct Bars {
    Bars(const Node& line, int beatsPerBar);

    std::vector<Step> steps;
    double length = 0;
};

} // namespace contentc
