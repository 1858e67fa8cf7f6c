#pragma once

#include "framework/files/ByteReader.h"
#include "framework/media/image/Bitmap.h"

/// Plain PNG, through libpng.

/// Reads up to the end of the last chunk. A gray image without alpha becomes white, with its gray level as alpha.
PixelRecord decodePng(BigEndianReader& reader);

enum class PngChannels { k_colorAndAlpha, k_alphaAsGray };
Bytes encodePng(const Bitmap& image, PngChannels channels);
