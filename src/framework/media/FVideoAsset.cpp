#include "framework/media/FVideoAsset.h"

#include "framework/media/video/FVideoLoaderModule.h"

FVideoAsset::FVideoAsset(FFileHandle file)
{
    attachFile(std::move(file));
}

void FVideoAsset::setDecoder(std::unique_ptr<FVideoDecoder> decoder)
{
    const std::lock_guard lock(mutex());
    m_decoder = std::move(decoder);
    markLoaded();
}

int FVideoAsset::getFrameCount()
{
    return withDecoder([](const FVideoDecoder& video) { return video.frameCount(); });
}

void FVideoAsset::release(const FVideoConsumer& consumer)
{
    const std::lock_guard lock(mutex());
    if (m_decoder)
        m_decoder->release(consumer);
}

FAssetLoaderInterface* FVideoAsset::chooseLoader()
{
    if (extension() == ".gwvideo")
        return &service<FGWVideoModule>();
    if (extension() == ".theora")
        return &service<FTheoraModule>();
    return nullptr;
}

FVideoDecoder& FVideoAsset::decoder()
{
    ensureLoaded();
    if (!m_decoder)
        FDebug::Failure().raise("Video? {}", name());
    return *m_decoder;
}

FVideoInfo FVideoAsset::info()
{
    return withDecoder([](const FVideoDecoder& video) { return video.info(); });
}
