#pragma once

#include "contentc/sound/Encoders.h"
#include "contentc/source/Node.h"

namespace contentc {

inline constexpr std::string_view k_soundOptions = "level room channels transpose cycle bpm beats swing loop";

/// Makes the layers under a `sound` or `music` line, brings each to the loudness it asks for, and masters their sum.
/// docs/content.md describes the lines.
Recording record(const Node& sound);

} // namespace contentc
