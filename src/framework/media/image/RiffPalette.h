#pragma once

#include "framework/files/Bytes.h"
#include "framework/media/image/Png.h"

#include <vector>

/// How much of a RIFF palette's header a reader believes.
enum class PaletteHeader {
    /// The three markers must be there, and the chunk's size says how many entries follow.
    k_checked,
    /// The header is passed over whatever it holds, and a full table of 256 entries follows: the engine's palettes.
    k_skipped,
};

/// A RIFF palette file: "RIFF", a size, "PAL ", "data", the chunk's size n, a version and a count that say nothing
/// the size does not, then n / 4 - 1 entries of red, green, blue and flags. Past 256 entries the rest is left unread.
/// A wrong marker is the failure "not a pal file"; a file cut short is a file-corrupted failure.
std::vector<PaletteEntry> readRiffPalette(ByteView file, PaletteHeader header = PaletteHeader::k_checked);
/// Of the entries.
Bytes writeRiffPalette(std::span<const PaletteEntry> entries);
