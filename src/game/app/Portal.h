#pragma once

#include "framework/core/FMessageTable.h"

#include <cstdint>
#include <string>
#include <vector>

/// What an online portal may switch on in its edition of the game, by adding "OnlineParams.xml" to the data.
struct OnlineParams {
    static OnlineParams load();

    bool allowsClickableAds = false;
    /// Of the product texts.
    Language language = FMessageTable::language();
};

/// The advertisements that the player has clicked in this run, and the sites to open when play is over.
class AdLog {
public:
    void recordAdClick(int productId);
    void recordAdSiteAccess(int productId);

    void deferUrl(std::wstring_view address);
    void openDeferredUrls();

private:
    struct Click {
        int productId;
        std::int64_t time;
    };

    std::vector<Click> m_clicks;
    std::vector<int> m_siteAccesses;
    std::vector<std::string> m_deferredUrls;
};
