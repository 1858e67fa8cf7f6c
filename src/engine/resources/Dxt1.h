#pragma once

#include "framework/media/image/Bitmap.h"

/// Compresses an opaque picture into blocks of 4 x 4 pixels and 8 bytes, from the top-left corner. The end colours of
/// a block are the corners of the box around its colours, drawn in a little: fast, and good enough to do at load time.
Bytes compressDxt1(const Bitmap& image);

/// The picture and all its halvings, down to one pixel, compressed.
std::vector<Bytes> compressDxt1Levels(Bitmap image);
