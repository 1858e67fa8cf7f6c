#pragma once

#include <cstdint>

/// A colour with straight alpha. In memory it is one pixel of a picture: blue, green, red, alpha.
struct FColor {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    std::uint8_t a = 0;

    static constexpr FColor rgba(int red, int green, int blue, int alpha = 255)
    {
        return {static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(red),
                static_cast<std::uint8_t>(alpha)};
    }
    /// From 0xAARRGGBB.
    static constexpr FColor fromArgb(std::uint32_t value)
    {
        return rgba(value >> 16 & 0xFF, value >> 8 & 0xFF, value & 0xFF, value >> 24);
    }

    constexpr std::uint32_t argb() const { return std::uint32_t{a} << 24 | r << 16 | g << 8 | b; }
    constexpr FColor withAlpha(int alpha) const { return rgba(r, g, b, alpha); }
    friend constexpr bool operator==(FColor, FColor) = default;
};

inline constexpr FColor k_white = FColor::rgba(255, 255, 255);
inline constexpr FColor k_black = FColor::rgba(0, 0, 0);
inline constexpr FColor k_transparent{};
