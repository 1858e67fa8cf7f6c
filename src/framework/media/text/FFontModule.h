#pragma once

#include "framework/media/FAssetLoader.h"
#include "framework/media/FFont.h"

/// Loads font files: a PNG atlas, and right after it the description of its glyphs.
class FFontModule final : public FAssetLoaderModule<FFont> {
public:
    /// The bytes at the start of the description, which mean nothing.
    static constexpr std::size_t k_unusedBytes = 39;
    /// Boxes are stored without the transparent border that the font keeps around them.
    static constexpr int k_border = 1;

    FFontModule() { provide(*this); }

private:
    void decodeAsset(FFont& font) override;
};
