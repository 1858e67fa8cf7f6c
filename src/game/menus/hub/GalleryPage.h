#pragma once

#include "game/menus/hub/FilmPlayer.h"
#include "game/model/ScreenId.h"

class HubScreen;

/// The rounds and games, on three pages. One that the player has won shows its prize, has a bonus video, and can be
/// played alone. A badge on the main menu blinks until every new prize has been looked at.
class GalleryPage {
public:
    explicit GalleryPage(HubScreen& hub);

    /// For the current player, with nothing selected.
    void refreshGallery();

private:
    bool isWon(ScreenId game) const;
    /// The show can deal it: its screen is in this build.
    static bool isOnTheShow(ScreenId game);
    FHandle<FPixmap> pictureOf(ScreenId game) const;
    FHandle<FPixmap> prizeOf(ScreenId game) const;
    void showBadges();
    /// True when the entry's prize is new.
    bool showGalleryBadge(std::size_t entry);
    void selectGalleryEntry(std::optional<std::size_t> entry);
    void flipGalleryInfo();

    void onPagePreviousClicked();
    void onPageNextClicked();
    void turnPage(int direction);
    void onPageTurned();

    void onPlayGameClicked();
    void onBonusVideoClicked();
    FHandle<FVideoAsset> loadBonusVideo(std::size_t entry) const;
    FHandle<FSample> loadBonusAudio(std::size_t entry) const;
    void stopBonusVideo();

    HubScreen& m_hub;
    FHandle<FFlashEffect> m_newAwardFlash;
    FHandle<FScrollEffect> m_pageScroll;
    FHandle<FScrollEffect> m_infoScroll;
    FilmPlayer m_video;
    /// Only an entry that has been won.
    std::optional<std::size_t> m_playable;
    int m_pageIndex = 0;
    bool m_showsLockedPrize = false;
};
