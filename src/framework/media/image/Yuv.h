#pragma once

#include "framework/media/PixelRecord.h"

/// A picture as luma and two chroma planes, top row first. It does not own them.
struct YuvPlanes {
    FSize size;
    const std::uint8_t* y;
    const std::uint8_t* u;
    const std::uint8_t* v;
    int yPitch;
    int chromaPitch;
    int factor; ///< One chroma sample covers this many luma samples each way: 1, 2 or 4.
};

enum class YuvRange {
    k_video, ///< Luma from 16 to 235, as in Theora.
    k_full,  ///< As in JPEG.
};

/// Writes opaque pixels, bottom row first. Chroma rows are counted from the bottom too, which shows when the height
/// is no multiple of the factor. Any other factor converts nothing.
void convertYuvToBgra(const YuvPlanes& planes, YuvRange range, std::uint8_t* out, std::size_t outPitch);
/// The same, always in the full range.
void convertYuvToBgraFullRange(const YuvPlanes& planes, std::uint8_t* out, std::size_t outPitch);

/// The same for planes whose chroma samples pair luma from the top left, as a decoder's frame does, rather than from
/// the bottom. `phase` is how far the picture's first column and row lie inside their chroma sample, for a picture
/// that starts inside a larger frame.
void convertYuvToBgraFromTop(const YuvPlanes& planes, YuvRange range, std::uint8_t* out, std::size_t outPitch,
                             FPoint phase = {});
