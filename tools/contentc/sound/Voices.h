#pragma once

#include "contentc/sound/Wave.h"
#include "contentc/source/Location.h"
#include "framework/core/FMessageTable.h"

#include <span>

namespace contentc {

/// The programs that say the English and the French lines.
inline constexpr const char* k_englishSynthesiser = "flite";
inline constexpr const char* k_frenchSynthesiser = "espeak-ng";

/// Someone who can say lines, and the synthesisers' voices that play them.
struct Speaker {
    std::string_view name;
    /// A voice of Flite, and how much longer than its habit it takes over a sound.
    std::string_view english;
    double stretch;
    /// A voice of eSpeak NG, with its pitch from 0 to 99.
    std::string_view french;
    int pitch;
};

std::span<const Speaker> speakers();
const Speaker& findSpeaker(std::string_view name, const Location& where);

/// What the synthesiser is handed: without the signs that it would spell out or choke on.
std::string pronounceable(std::string_view text, Language language);

/// The words, without silence around them and at the level of all speech.
Wave speak(std::string_view text, const Speaker& speaker, Language language, const Location& where);

} // namespace contentc
