#pragma once

#include "framework/files/ByteReader.h"
#include "framework/media/image/Bitmap.h"

#include <array>
#include <span>

/// Plain PNG, through libpng.

/// How a gray image without alpha is read: for a picture of the screen it is a mask, white with its gray level as
/// alpha; on a 3D surface it is just gray.
enum class PngGray { k_asAlpha, k_asColor };

/// Red, green, blue, and a byte that nothing reads.
using PaletteEntry = std::array<std::uint8_t, 4>;

/// Reads up to the end of the last chunk. A palette, when given, takes the place of that of an image of 8-bit
/// indices; an index past its end is black.
PixelRecord decodePng(BigEndianReader& reader, PngGray gray = PngGray::k_asAlpha,
                      std::span<const PaletteEntry> palette = {});

enum class PngChannels { k_colorAndAlpha, k_alphaAsGray };
/// The rows are stored unfiltered. That packs some pictures a little less tightly, but reading them takes half the
/// time, and the game reads its pictures far more often than they are written.
Bytes encodePng(const Bitmap& image, PngChannels channels);
/// An image of 8-bit indices into its palette, one row after another from the top.
Bytes encodeIndexedPng(FSize size, ByteView indices, std::span<const PaletteEntry> palette);
