#pragma once

#include "framework/media/video/FVideoDecoder.h"

/// A film, an animation or a strip of digits, from a ".gwvideo" or ".theora" file. It is shown through an
/// FAssetProxy. Every operation loads the video; any thread may call.
class FVideoAsset final : public FAsset {
public:
    FVideoAsset() = default;
    /// Loads the file.
    explicit FVideoAsset(FFileHandle file);

    void setDecoder(std::unique_ptr<FVideoDecoder> decoder);

    int getFrameCount();
    int framesPerSecond() { return info().framesPerSecond; }
    FSize getSize() { return info().size; }

    /// Calls `use` with the decoder, under the asset's lock.
    template <class Use>
    auto withDecoder(Use use)
    {
        const std::lock_guard lock(mutex());
        return use(decoder());
    }
    /// Loads nothing.
    void release(const FVideoConsumer& consumer);

private:
    FAssetLoaderInterface* chooseLoader() override;
    void releaseData() override { m_decoder.reset(); }
    FVideoDecoder& decoder();
    FVideoInfo info();

    std::unique_ptr<FVideoDecoder> m_decoder;
};
