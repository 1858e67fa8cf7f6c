#pragma once

#include "framework/core/FColor.h"

#include <array>
#include <cstddef>

enum PixelFormatId : int {
    k_pixelNone = 0,
    k_pixelMono1,
    k_pixelGray4,
    k_pixelGray8,
    k_pixelRgb24,
    k_pixelRgba32,
    k_pixelRgb5a3,
    k_pixelRgba64,
    k_pixelRgbaFloat,
    k_pixelBgra32, ///< What every decoder delivers, and the only format that can be drawn.
    k_pixelGray8B,
    k_pixelRaw8A,
    k_pixelRaw8B,
    k_pixelRaw8C,
};

/// How one pixel format reads and stores pixel `x` of a row. Every conversion passes through an FColor.
struct PixelFormat {
    int bitsPerPixel;
    FColor (*readBgra)(const std::uint8_t* row, int x);
    void (*writeBgra)(FColor color, std::uint8_t* row, int x);

    std::size_t bytesFor(int pixels) const { return (static_cast<std::size_t>(pixels) * bitsPerPixel + 7) / 8; }

    std::array<std::uint8_t, 4> readRgba(const std::uint8_t* row, int x) const
    {
        const FColor color = readBgra(row, x);
        return {color.r, color.g, color.b, color.a};
    }
};

/// Null for an id that is no format.
const PixelFormat* findPixelFormat(PixelFormatId id);
