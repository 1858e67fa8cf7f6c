#pragma once

#include "contentc/source/Location.h"

#include <vector>

namespace contentc {

/// Notes are counted in semitones, as keys: middle C, "c4", is 60.
int parseKey(std::string_view name, const Location& where);

/// A chord of a chart, such as "F6", "Bbm7" or "C7/G".
struct Chord {
    static Chord parse(std::string_view name, const Location& where);

    /// From 0, C, to 11.
    int root;
    int bass;
    /// Semitones above the root. A triad has its root again in place of a seventh, and most chords for a ninth.
    int third;
    int fifth;
    int seventh;
    int ninth;

    /// Whether a key is the root, third, fifth or seventh, in any octave.
    bool holds(int key) const;
    /// The first such key from this one on, going up (1) or down (-1).
    int nextKey(int key, int direction) const;
    /// The chord as an accompanist takes it, in the octave from `lowest` up.
    std::vector<int> voicing(int lowest) const;
};

/// The first key from `lowest` up that is the same note as `note`.
int keyAbove(int note, int lowest);

} // namespace contentc
