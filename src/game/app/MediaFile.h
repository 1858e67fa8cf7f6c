#pragma once

#include "framework/core/FDebug.h"
#include "framework/files/FFileModule.h"
#include "game/model/GameLog.h"

#include <string>

/// The asset of a media file, decoded as far as its loader goes at once; null when there is no such file or its
/// decoder refuses it, so that a damaged file is as good as a missing one and what would show it goes on without it.
template <class Asset, class... Options>
FHandle<Asset> openMediaFile(const std::string& name, Options... options)
{
    const FFileHandle file = service<FFileModule>().findFile(name);
    if (!file)
        return nullptr;
    try {
        FHandle<Asset> asset = makeHandle<Asset>(file, options...);
        asset->ensureLoaded();
        return asset;
    } catch (const FDebug::LoomcraftException& failure) {
        gameLog.write("Left out {}, which cannot be decoded: {}", file->name(), failure.cause());
        return nullptr;
    }
}
