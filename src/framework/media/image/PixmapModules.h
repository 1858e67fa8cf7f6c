#pragma once

#include "framework/media/FAssetLoader.h"
#include "framework/media/FPixmap.h"
#include "framework/media/image/ImageReaders.h"

/// The loader module of one picture format. It holds no state, so any number of threads may decode at once.
template <PixelRecord (*Read)(BigEndianReader&)>
class FPixmapLoaderModule final : public FAssetLoaderModule<FPixmap> {
public:
    FPixmapLoaderModule() { provide(*this); }

private:
    void decodeAsset(FPixmap& pixmap) override
    {
        const Bytes file = pixmap.data()->readAll();
        BigEndianReader reader(file);
        pixmap.setPixels(Read(reader));
    }
};

using FPngModule = FPixmapLoaderModule<readPng>;
using FJpegModule = FPixmapLoaderModule<readJpeg>;
using FJpeg32Module = FPixmapLoaderModule<readJpeg32>;
