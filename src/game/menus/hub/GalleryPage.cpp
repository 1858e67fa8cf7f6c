#include "game/menus/hub/GalleryPage.h"

#include "framework/core/FString.h"
#include "framework/ui/screen/FScreenModule.h"
#include "game/app/MediaFile.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/menus/hub/GalleryEntries.h"
#include "game/menus/hub/HubScreen.h"

#include <fmt/core.h>

namespace {

constexpr int k_pageTurnMs = 400;
constexpr int k_flipMs = 1000;
constexpr int k_faintestBadge = 20;

Profile& player()
{
    return *getApplication().model().humanPlayer();
}

} // namespace

GalleryPage::GalleryPage(HubScreen& hub)
    : m_hub(hub),
      m_newAwardFlash(hub.makeEffect<FFlashEffect>(hub.m_newAwardBadge)),
      m_pageScroll(hub.makeEffect<FScrollEffect>(hub.m_pageWindow)),
      m_infoScroll(hub.makeEffect<FScrollEffect>(hub.m_lockedSides)),
      m_video(hub, hub.m_videoImage, [this] { stopBonusVideo(); })
{
    static_assert(std::tuple_size_v<decltype(hub.m_entryButtons)> == GalleryEntryOrder.size());
    for (std::size_t entry = 0; entry < GalleryEntryOrder.size(); ++entry) {
        hub.m_entryPictures[entry]->setImage(pictureOf(GalleryEntryOrder[entry]));
        hub.m_entryButtons[entry]->setClickListener([this, entry] { selectGalleryEntry(entry); });
    }
    hub.m_previousPageButton->setClickListener([this] { onPagePreviousClicked(); });
    hub.m_nextPageButton->setClickListener([this] { onPageNextClicked(); });
    hub.m_flipButton->setClickListener([this] { flipGalleryInfo(); });
    hub.m_playGameButton->setClickListener([this] { onPlayGameClicked(); });
    hub.m_bonusVideoButton->setClickListener([this] { onBonusVideoClicked(); });
    hub.m_stopVideoButton->setClickListener([this] { stopBonusVideo(); });
    m_pageScroll->setCompletionListener(hub.queued([this] { onPageTurned(); }));
    onPageTurned();
}

bool GalleryPage::isWon(ScreenId game) const
{
    return player().statistics(game).unlockedAchievement && isOnTheShow(game);
}

bool GalleryPage::isOnTheShow(ScreenId game)
{
    return service<FScreenModule>().factory().hasScreen(game);
}

FHandle<FPixmap> GalleryPage::pictureOf(ScreenId game) const
{
    return isPricingGame(game) ? m_hub.m_gamePictures[game - k_screenKestrel]
                               : m_hub.m_roundPictures.at(gameTypeIndex(game).value());
}

FHandle<FPixmap> GalleryPage::prizeOf(ScreenId game) const
{
    const std::vector<UnlockRecord> prizes = getApplication().model().findUnlock(game, player().look.sex());
    if (prizes.empty())
        return m_hub.m_missingImage;
    return m_hub.itemPreviewImage(BaseAvatar::of(player().look), prizes.front().category, prizes.front().item);
}

void GalleryPage::refreshGallery()
{
    int wonCount = 0;
    for (std::size_t entry = 0; entry < GalleryEntryOrder.size(); ++entry) {
        const bool won = isWon(GalleryEntryOrder[entry]);
        m_hub.m_entryButtons[entry]->setSkin(won ? m_hub.m_wonEntrySkin : m_hub.m_lockedEntrySkin);
        wonCount += won;
    }
    m_hub.m_wonCount->setText(FString::fromUtf8(fmt::format("{:02}/{}", wonCount, GalleryEntryOrder.size())));
    selectGalleryEntry(std::nullopt);
}

void GalleryPage::showBadges()
{
    bool anyIsNew = false;
    for (std::size_t entry = 0; entry < GalleryEntryOrder.size(); ++entry)
        anyIsNew |= showGalleryBadge(entry);

    // A win in the game that has no entry could never be looked at, so it must not leave the badge blinking.
    player().hasNewAwards = anyIsNew;
    if (anyIsNew)
        m_newAwardFlash->flash(k_faintestBadge, {.periodMs = 1000});
    else
        m_newAwardFlash->stop();
    m_hub.m_newAwardBadge->setVisible(anyIsNew);
}

bool GalleryPage::showGalleryBadge(std::size_t entry)
{
    const ScreenId game = GalleryEntryOrder[entry];
    const bool isNew = isWon(game) && player().statistics(game).isNewUnlockedAchievement;
    m_hub.m_entryBadges[entry]->setImage(isNew ? m_hub.m_newBadge : m_hub.m_wonBadge);
    m_hub.m_entryBadges[entry]->setVisible(isWon(game));
    return isNew;
}

void GalleryPage::selectGalleryEntry(std::optional<std::size_t> entry)
{
    const bool won = entry && isWon(GalleryEntryOrder[*entry]);
    m_playable = won ? entry : std::nullopt;
    for (std::size_t other = 0; other < GalleryEntryOrder.size(); ++other)
        m_hub.m_entryButtons[other]->setEnabled(other != entry);
    m_hub.m_galleryWelcome->setVisible(!entry);
    m_hub.m_entryInfo->setVisible(entry.has_value());
    m_hub.m_wonInfo->setVisible(won);
    m_hub.m_lockedInfo->setVisible(!won);
    m_hub.m_playGameButton->setEnabled(won);

    if (entry) {
        const ScreenId game = GalleryEntryOrder[*entry];
        m_hub.m_largePicture->setImage(pictureOf(game));
        m_hub.m_bestWinnings->setText(std::to_wstring(player().statistics(game).bestWinnings));
        m_hub.m_lockedNote->setText(isOnTheShow(game) ? m_hub.m_notWonText : m_hub.m_notBuiltText);
        (won ? m_hub.m_wonPrize : m_hub.m_lockedPrize)->setImage(prizeOf(game));
        if (won)
            player().markAchievementSeen(game);
        else if (m_showsLockedPrize)
            flipGalleryInfo();
    }
    showBadges();
}

void GalleryPage::flipGalleryInfo()
{
    m_showsLockedPrize = !m_showsLockedPrize;
    m_hub.m_flipButton->setCaption(m_showsLockedPrize ? m_hub.m_unpeekCaption : m_hub.m_peekCaption);
    m_infoScroll->scrollTo({m_showsLockedPrize ? m_hub.m_lockedSides->getWidth() : 0, 0},
                           {k_flipMs, EasingCurve::k_easeOut});
}

void GalleryPage::turnPage(int direction)
{
    m_pageIndex += direction;
    m_hub.m_previousPageButton->setEnabled(false);
    m_hub.m_nextPageButton->setEnabled(false);
    m_pageScroll->scrollTo(m_hub.m_galleryPages.at(m_pageIndex)->getPosition(), {k_pageTurnMs});
}

void GalleryPage::onPagePreviousClicked()
{
    turnPage(-1);
}

void GalleryPage::onPageNextClicked()
{
    turnPage(+1);
}

void GalleryPage::onPageTurned()
{
    m_hub.m_previousPageButton->setEnabled(m_pageIndex > 0);
    m_hub.m_nextPageButton->setEnabled(m_pageIndex + 1 < std::ssize(m_hub.m_galleryPages));
    m_hub.m_pageCaption->setText(m_hub.m_pageCaptions.at(m_pageIndex));
}

void GalleryPage::onPlayGameClicked()
{
    if (m_playable)
        getApplication().goToScreen(getApplication().model().startMiniGame(GalleryEntryOrder[*m_playable]));
}

void GalleryPage::onBonusVideoClicked()
{
    if (!m_playable)
        return;
    const auto film = loadBonusVideo(*m_playable);
    const auto sound = loadBonusAudio(*m_playable);
    if (!film || !sound)
        return;
    m_hub.m_videoPopup->setVisible(true);
    m_video.play(film, sound);
}

/// The film of an entry, in the language of the game; none when the archives lack it.
FHandle<FVideoAsset> GalleryPage::loadBonusVideo(std::size_t entry) const
{
    const bool isFrench = getApplication().numberFormat() == Language::k_french;
    return openMediaFile<FVideoAsset>(fmt::format("BonusVideo{:02}{}.theora", entry, isFrench ? ".fr" : ""));
}

FHandle<FSample> GalleryPage::loadBonusAudio(std::size_t entry) const
{
    return openMediaFile<FSample>(fmt::format("BonusAudio{:02}.vorbis", entry));
}

void GalleryPage::stopBonusVideo()
{
    m_hub.m_videoPopup->setVisible(false);
    m_video.stop();
}
