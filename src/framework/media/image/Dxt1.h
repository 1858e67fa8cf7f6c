#pragma once

#include "framework/media/image/Bitmap.h"

/// Compresses an opaque picture into blocks of 4 x 4 pixels and 8 bytes, from the top-left corner. The end colours of
/// a block are the corners of the box around its colours, drawn in a little: fast, and good enough to do at load time.
Bytes compressDxt1(const Bitmap& image);

/// The picture and all its halvings, down to one pixel, compressed.
std::vector<Bytes> compressDxt1Levels(Bitmap image);

/// The picture of a size that blocks in the order of `compressDxt1` hold. Alpha is dropped: a pixel that the blocks
/// leave transparent is black. Too few bytes are a file-corrupted failure.
Bitmap decompressDxt1(ByteView blocks, FSize size);

/// The largest level of a ".dds" file of DXT1 blocks. A file of any other kind is a file-corrupted failure.
Bitmap readDxt1Dds(ByteView file);
/// The largest level of a ".dds" file of DXT1, DXT3 or DXT5 blocks, or of pixels of 24 or 32 bits with 8 for each
/// colour. Alpha is dropped. Any other kind is a file-corrupted failure that names it.
Bitmap readDds(ByteView file);
/// A ".dds" file of one level.
Bytes writeDxt1Dds(const Bitmap& image);
