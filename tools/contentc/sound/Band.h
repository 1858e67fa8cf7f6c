#pragma once

#include "contentc/sound/Wave.h"
#include "contentc/source/Location.h"

namespace contentc {

/// The file that every instrument is played from.
inline constexpr const char* k_soundFont = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

/// An instrument of the General MIDI sound font.
struct Instrument {
    std::string_view name;
    int program = 0;
    int bank = 0;
    /// In hertz, for those whose samples are shrill.
    int brightest = 0;
};

/// By its name, or by the number of its program, from 0.
Instrument findInstrument(std::string_view name, const Location& where);
Instrument findDrumKit(std::string_view name, const Location& where);
int findDrumKey(std::string_view name, const Location& where);

/// Times are in frames.
struct Note {
    int start = 0;
    int length = 0;
    int key = 0;
    int velocity = 0;
    /// The pitch slides down as the note ends.
    bool fall = false;
};

/// What one musician plays.
struct Part {
    Instrument instrument;
    std::vector<Note> notes;
    /// Beside those of the line that it comes from.
    double gain = 0;
    double pan = 0;
};

/// Plays a part through FluidSynth, dry, until its last note has died away.
Wave perform(const Part& part);

} // namespace contentc
