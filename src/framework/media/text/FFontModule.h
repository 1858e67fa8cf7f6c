#pragma once

#include "framework/media/FAssetLoader.h"
#include "framework/media/FFont.h"

/// Loads font files: a PNG atlas, and right after it the description of its glyphs. A font's metrics are read
/// without decoding the atlas, which is a picture of its own on the same file.
class FFontModule final : public FAssetLoaderModule<FFont> {
public:
    /// The bytes at the start of the description, which mean nothing.
    static constexpr std::size_t k_unusedBytes = 39;
    /// Boxes are stored without the transparent border that the font keeps around them.
    static constexpr int k_border = 1;

    FFontModule() { provide(*this); }

private:
    /// Decodes the PNG at the start of a font file, and leaves what follows it.
    class AtlasLoader final : public FAssetLoaderInterface {
    public:
        void decode(FAsset& asset) override;
    };

    void decodeAsset(FFont& font) override;

    AtlasLoader m_atlasLoader;
};
