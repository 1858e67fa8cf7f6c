#pragma once

#include "framework/files/ByteReader.h"
#include "framework/media/PixelRecord.h"

/// Readers of the picture files. Each takes the image and, if 16 bytes or more follow it, its trim record.

PixelRecord readPng(BigEndianReader& reader);
PixelRecord readJpeg(BigEndianReader& reader);
PixelRecord readJpeg32(BigEndianReader& reader);

/// Moves past a PNG's chunks, up to the end of the last, and returns the size that its header gives, decoding nothing.
/// Chunks that do not lie one after another within the file are a corrupted-file failure; damaged pixels are not seen.
FSize skipPng(BigEndianReader& reader);

/// The size of the whole picture that `readPng` would give, from the header and the trim record alone.
FSize readPngSize(BigEndianReader& reader);

inline constexpr std::size_t k_trimRecordSize = 16;
inline constexpr std::string_view k_jpeg32Signature = "J321";
