#pragma once

#include "framework/media/PixelRecord.h"

/// A picture as the writers take it: straight alpha, top row first.
struct Bitmap {
    FSize size;
    std::vector<FColor> pixels;

    Bitmap() = default;
    explicit Bitmap(FSize bitmapSize, FColor fill = k_transparent)
        : size(bitmapSize), pixels(static_cast<std::size_t>(size.width) * size.height, fill)
    {
    }

    FColor& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
    const FColor& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.width + x]; }

    Bitmap cropped(const FRect& area) const;
    /// The smallest rectangle that holds all that is not transparent, widened by `margin` within the picture.
    /// One pixel when there is nothing.
    FRect visibleArea(int margin = 0) const;

    friend bool operator==(const Bitmap&, const Bitmap&) = default;
};

/// The whole picture that a record shows.
Bitmap toBitmap(const PixelRecord& record);
