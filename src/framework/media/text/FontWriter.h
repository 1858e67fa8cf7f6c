#pragma once

#include "framework/media/FFont.h"
#include "framework/media/image/Bitmap.h"

/// Writes a font file that loads as exactly these metrics. Glyphs are tinted when drawn, so the atlas is mostly
/// white. Each glyph's box and atlas rectangle have the same size, and take in a transparent border of one pixel.
Bytes writeFont(const Bitmap& atlas, const FFontMetrics& metrics);
