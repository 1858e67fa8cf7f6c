#pragma once

#include "framework/core/FModule.h"
#include "framework/files/FFileModule.h"
#include "framework/media/FAsset.h"

/// Turns the bytes of one file format into an asset.
class FAssetLoaderInterface {
public:
    /// Decodes `asset.data()` into the asset, on the calling thread.
    virtual void decode(FAsset& asset) = 0;

protected:
    ~FAssetLoaderInterface() = default;
};

/// Base of the loader modules, for the kind of asset they fill. Each provides itself as a service.
template <class Asset>
class FAssetLoaderModule : public FModule, public FAssetLoaderInterface {
public:
    /// These load a new asset, or the one they are given, in this module's format.
    FHandle<Asset> createFromStream(FStreamHandle stream, FHandle<Asset> asset = {})
    {
        adopt(asset).setData(std::move(stream));
        return asset;
    }

    FHandle<Asset> createFromFile(FFileHandle file, FHandle<Asset> asset = {})
    {
        attachFile(adopt(asset), std::move(file));
        return asset;
    }
    /// Makes this module the asset's loader, and the file what it loads from.
    void attachFile(Asset& asset, FFileHandle file)
    {
        asset.setLoader(this);
        asset.attachFile(std::move(file));
    }

    FHandle<Asset> createFromName(std::string_view name, FHandle<Asset> asset = {})
    {
        return createFromFile(service<FFileModule>().getFile(name), std::move(asset));
    }

    void decode(FAsset& asset) final { decodeAsset(dynamic_cast<Asset&>(asset)); }

protected:
    explicit FAssetLoaderModule(ModuleLevel level = ModuleLevel::k_assetLoaders) : FModule(level) {}

    virtual void decodeAsset(Asset& asset) = 0;

private:
    Asset& adopt(FHandle<Asset>& asset)
    {
        if (!asset)
            asset = makeHandle<Asset>();
        asset->setLoader(this);
        return *asset;
    }
};
