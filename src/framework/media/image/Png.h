#pragma once

#include "framework/files/ByteReader.h"
#include "framework/media/image/Bitmap.h"

/// Plain PNG, through libpng.

/// How a gray image without alpha is read: for a picture of the screen it is a mask, white with its gray level as
/// alpha; on a 3D surface it is just gray.
enum class PngGray { k_asAlpha, k_asColor };

/// Reads up to the end of the last chunk.
PixelRecord decodePng(BigEndianReader& reader, PngGray gray = PngGray::k_asAlpha);

enum class PngChannels { k_colorAndAlpha, k_alphaAsGray };
/// The rows are stored unfiltered. That packs some pictures a little less tightly, but reading them takes half the
/// time, and the game reads its pictures far more often than they are written.
Bytes encodePng(const Bitmap& image, PngChannels channels);
