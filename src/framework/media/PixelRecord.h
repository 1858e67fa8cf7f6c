#pragma once

#include "framework/files/Bytes.h"
#include "framework/media/PixelFormat.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

/// The longest side that a picture may have. It keeps a damaged file from asking for all memory.
inline constexpr int k_maxImageSide = 8192;

/// A size that is empty or too large is a file-corrupted failure.
void checkImageSize(FSize size);

/// The part of a picture that is stored. Half-open; y counts from the picture's bottom row.
struct StoredRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    constexpr FSize size() const { return {x1 - x0, y1 - y0}; }
    constexpr bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    friend constexpr bool operator==(const StoredRect&, const StoredRect&) = default;
};

/// Places a cropped image inside the larger picture it was cut from.
struct TrimRecord {
    FPoint offset; ///< From the top-left corner.
    FSize fullSize;
};

/// A block of pixels, bottom row first, with what is needed to place it. The rest of the picture is transparent.
struct PixelRecord {
    Bytes pixels;
    FSize size; ///< Of the whole picture.
    StoredRect stored;
    PixelFormatId format = k_pixelNone;
    std::size_t pitch = 0;
    float scale = 1;
    FPointF pivot; ///< About which the picture is rotated and scaled.

    /// A whole picture of zero bytes with its pivot in the middle. The size is checked.
    static PixelRecord allocate(FSize size, PixelFormatId format = k_pixelBgra32);

    /// Makes the stored pixels part of a larger picture, which they must fit. The pivot stays.
    void place(const TrimRecord& trim);
    void centerPivot() { pivot = toFloat({size.width, size.height}) * 0.5f; }

    /// The stored part as the screen sees it: from the picture's top-left corner.
    FRect storedArea() const { return {stored.x0, size.height - stored.y1, stored.x1, size.height - stored.y0}; }

    /// `y` counts from the picture's bottom row, and must be a stored one.
    std::uint8_t* row(int y) { return pixels.data() + (y - stored.y0) * pitch; }
    const std::uint8_t* row(int y) const { return pixels.data() + (y - stored.y0) * pitch; }
    /// Transparent outside the stored part.
    FColor getPixel(int x, int y) const;
    /// An area of that size from the picture's top-left corner as 0xAARRGGBB, top row first, as the window takes its
    /// cursor and its icon; transparent beyond the stored part.
    std::vector<std::uint32_t> argbFromTop(FSize area) const;

    /// Takes the other's pixel wherever this one's alpha equals `key`. Both hold 32-bit pixels.
    void maskedCopy(const PixelRecord& other, std::uint8_t key);
    /// Takes the alpha of every pixel from a record that stores as many. Both hold 32-bit pixels.
    void copyAlpha(const PixelRecord& alpha);
};
