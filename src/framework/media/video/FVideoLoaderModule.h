#pragma once

#include "framework/media/FAssetLoader.h"
#include "framework/media/FVideoAsset.h"
#include "framework/media/video/FGWVideoStream.h"
#include "framework/media/video/FVideoTheoraStream.h"

/// The loader module of one video format: it gives the asset its decoder.
template <class Decoder>
class FVideoLoaderModule final : public FAssetLoaderModule<FVideoAsset> {
public:
    FVideoLoaderModule() : FAssetLoaderModule(ModuleLevel::k_videoLoaders) { provide(*this); }

private:
    void decodeAsset(FVideoAsset& video) override { video.setDecoder(std::make_unique<Decoder>(video)); }
};

using FGWVideoModule = FVideoLoaderModule<FGWVideoStream>;
using FTheoraModule = FVideoLoaderModule<FVideoTheoraStream>;
