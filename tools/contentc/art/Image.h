#pragma once

#include "framework/core/FColor.h"
#include "platform/Geometry.h"

#include <vector>

namespace contentc {

/// A picture being worked on: straight alpha, top row first.
struct Image {
    Image() = default;
    explicit Image(FSize imageSize, FColor fill = k_transparent);

    FColor& at(int x, int y) { return pixels[static_cast<std::size_t>(y * size.width + x)]; }
    FColor at(int x, int y) const { return pixels[static_cast<std::size_t>(y * size.width + x)]; }

    bool isOpaque() const;
    /// The smallest rectangle that holds all that can be seen; empty when there is nothing.
    FRect inkBounds() const;
    /// What lies outside the picture is transparent.
    Image cropped(const FRect& area) const;
    /// Replaces the pixels at that place.
    void paste(const Image& other, FPoint topLeft);
    /// Gives transparent pixels the colour of their visible neighbours, so that a scaled picture has no dark fringe.
    void bleedEdges();

    FSize size;
    std::vector<FColor> pixels;
};

} // namespace contentc
