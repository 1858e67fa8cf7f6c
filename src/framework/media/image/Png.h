#pragma once

#include "framework/files/ByteReader.h"
#include "framework/media/image/Bitmap.h"

/// Plain PNG, through libpng.

/// Reads up to the end of the last chunk. A gray image without alpha becomes white, with its gray level as alpha.
PixelRecord decodePng(BigEndianReader& reader);

enum class PngChannels { k_colorAndAlpha, k_alphaAsGray };
/// The rows are stored unfiltered. That packs some pictures a little less tightly, but reading them takes half the
/// time, and the game reads its pictures far more often than they are written.
Bytes encodePng(const Bitmap& image, PngChannels channels);
