#pragma once

#include "framework/core/FHandle.h"

/// A widget's hold on an asset: it counts as a user for as long as it has the asset, and keeps it loaded while shown.
/// Nothing is decoded before it is drawn, since most of a screen lies in panels that may never open.
template <class Asset>
class FAssetUse {
public:
    FAssetUse() = default;
    ~FAssetUse() { reset(nullptr); }
    FAssetUse(const FAssetUse&) = delete;
    FAssetUse& operator=(const FAssetUse&) = delete;

    const FHandle<Asset>& handle() const { return m_asset; }
    Asset* operator->() const { return m_asset.get(); }
    explicit operator bool() const { return m_asset != nullptr; }

    /// The new asset is taken before the old is let go, so what the two share stays loaded.
    void reset(FHandle<Asset> asset)
    {
        if (asset == m_asset)
            return;
        if (asset) {
            asset->addUser();
            if (m_shown)
                asset->holdLoad();
        }
        if (const auto old = std::exchange(m_asset, std::move(asset))) {
            if (m_shown)
                old->releaseLoad();
            old->removeUser();
        }
    }

    void setShown(bool shown)
    {
        if (std::exchange(m_shown, shown) == shown || !m_asset)
            return;
        if (shown)
            m_asset->holdLoad();
        else
            m_asset->releaseLoad();
    }

private:
    FHandle<Asset> m_asset;
    bool m_shown = true;
};
