#pragma once

#include "framework/files/Bytes.h"
#include "platform/Geometry.h"

#include <array>

/// 256 entries of red, green, blue and a byte that means nothing.
using Palette = std::array<std::array<std::uint8_t, 4>, 256>;

/// A ".pic" file: an opaque texture of 256 colours.
struct PictureFile {
    FSize size;
    bool compressed = false; ///< The device keeps it as DXT1. Its sides are then multiples of 4.
    Bytes indices;           ///< One for each pixel, top row first.
    Palette palette{};

    static PictureFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const PictureFile&, const PictureFile&) = default;
};

/// A RIFF palette file, which gives a ".pic" other colours.
struct PaletteFile {
    Palette palette{};

    static PaletteFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const PaletteFile&, const PaletteFile&) = default;
};
