#pragma once

#include "framework/audio/FSample.h"
#include "framework/media/FAssetLoader.h"

/// Base of the three sound formats' modules. It decodes a sample whole, or leaves it what it needs to stream.
class FSampleLoaderModule : public FAssetLoaderModule<FSample> {
protected:
    /// Reads the headers of a file that stands at its start. Any thread may call.
    using OpenDecoder = std::unique_ptr<FSampleDecoder> (*)(FStreamHandle file);

    explicit FSampleLoaderModule(OpenDecoder openDecoder) : m_openDecoder(openDecoder) {}

private:
    void decodeAsset(FSample& sample) final;

    const OpenDecoder m_openDecoder;
};
