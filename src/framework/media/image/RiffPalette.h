#pragma once

#include "framework/files/Bytes.h"
#include "framework/media/image/Png.h"

#include <vector>

/// A RIFF palette file: "RIFF", a size, "PAL ", "data", the chunk's size n, a version and a count that say nothing
/// the size does not, then n / 4 - 1 entries of red, green, blue and flags. Past 256 entries the rest is left unread.
/// A wrong marker is the failure "not a pal file"; a file cut short is a file-corrupted failure.
std::vector<PaletteEntry> readRiffPalette(ByteView file);
/// Of the entries.
Bytes writeRiffPalette(std::span<const PaletteEntry> entries);
