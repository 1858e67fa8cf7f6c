#pragma once

#include "framework/media/FAssetLoader.h"

/// The asset that is a whole file, as it is.
class FDataBuffer final : public FAsset {
public:
    /// Loads the file. Valid until the asset is unloaded.
    ByteView bytes();
    void setBytes(Bytes bytes);

private:
    FAssetLoaderInterface* chooseLoader() override;
    void releaseData() override { m_bytes = Bytes(); }

    Bytes m_bytes;
};

class FDataLoaderModule final : public FAssetLoaderModule<FDataBuffer> {
public:
    FDataLoaderModule() { provide(*this); }

private:
    void decodeAsset(FDataBuffer& buffer) override { buffer.setBytes(buffer.data()->readAll()); }
};
