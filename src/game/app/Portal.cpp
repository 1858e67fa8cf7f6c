#include "game/app/Portal.h"

#include "framework/core/FContext.h"
#include "framework/core/FString.h"
#include "framework/files/FFileModule.h"
#include "framework/files/FXmlSerializer.h"
#include "game/model/GameLog.h"

#include <algorithm>

OnlineParams OnlineParams::load()
{
    OnlineParams params;
    const FFileHandle file = service<FFileModule>().findFile("OnlineParams.xml");
    if (!file)
        return params;

    FXmlSerializer xml(file->open());
    if (xml.has("allowsClickableAds"))
        xml.serialize("allowsClickableAds", params.allowsClickableAds);
    if (xml.has("language")) {
        int number = 1;
        xml.serialize("language", number);
        params.language = number == 1 ? Language::k_english : Language::k_french;
    }
    return params;
}

void AdLog::recordAdClick(int productId)
{
    m_clicks.push_back({productId, context().now()});
    gameLog.write("Ad clicked {} times.", m_clicks.size());
}

void AdLog::recordAdSiteAccess(int productId)
{
    m_siteAccesses.push_back(productId);
    gameLog.write("Ad site accessed {}times.", m_siteAccesses.size());
}

void AdLog::deferUrl(std::wstring_view address)
{
    if (std::string url = FString::toUtf8(address); std::ranges::count(m_deferredUrls, url) == 0)
        m_deferredUrls.push_back(std::move(url));
}

void AdLog::openDeferredUrls()
{
    for (const std::string& url : std::exchange(m_deferredUrls, {}))
        context().desktop().openUrl(url);
}
