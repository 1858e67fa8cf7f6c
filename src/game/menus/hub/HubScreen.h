#pragma once

#include "bindings/HubScreenBinding.h"
#include "game/menus/hub/GalleryPage.h"
#include "game/menus/hub/HubContestant.h"
#include "game/menus/hub/HubPanels.h"
#include "game/menus/hub/NewContestantPage.h"
#include "game/menus/hub/OutfitPage.h"
#include "game/menus/hub/ProfilePage.h"
#include "game/menus/hub/SetupPage.h"
#include "game/model/show/Show.h"

/// The player's home between shows, where every way to play starts. This class has the menus and the ways between the
/// pages; each page is a class of its own, which works the buttons that are on it.
class HubScreen final : public HubScreenBinding {
public:
    HubScreen();

    void onPrime() override;
    /// Writes the save file, so that the next screen finds the players as the hub left them from its priming on.
    void resetInputState() override;

    HubPanels& panels() { return m_panels; }
    HubContestant& contestant() { return m_contestant; }

    void openMainMenu() { m_panels.open(HubPanel::k_mainMenu); }
    void openBaseAvatarPage();
    void makeProfileCurrent(const FHandle<Profile>& profile);

private:
    friend class HubPlayer;

    void onSoloClicked(FButton&) override { m_panels.open(HubPanel::k_solo); }
    void onFriendsClicked(FButton&) override { m_panels.open(HubPanel::k_playerCount); }
    void onAboutClicked(FButton&) override { m_panels.open(HubPanel::k_about); }
    void onHelpClicked(FButton& button) override;
    void onHelpClosed(FButton& button) override;
    void onMainMenuClicked(FButton&) override { openMainMenu(); }
    void onGalleryClicked(FButton&) override;
    void onProfilesClicked(FButton&) override { openProfilePage(); }
    void onEditOutfitClicked(FButton&) override;
    void onCancelClicked(FButton&) override;
    void onQuitClicked(FButton&) override;

    void onPlaySeasonClicked(FButton&) override { callDown(ShowMode::k_season); }
    void onPlayShowClicked(FButton&) override { callDown(ShowMode::k_oneShow); }
    void onPlayerCountClicked(int index) override;

    void onOptionsClicked(FButton&) override;
    void onOptionsDone(FButton&) override;
    void onCreditsClicked(FButton&) override;
    void onAnimationClicked(FButton&) override;
    void onAnimationSkipped(FButton&) override { onAnimationDone(); }
    void onWebLinkClicked(FButton&) override;

    /// Opens a page that is left by the cancel button, which then has that caption.
    void openPage(HubPanel page, const FText& cancelCaption, std::function<void()> show);
    void openProfilePage();
    void onEnterKey();
    void showLoadingCover();
    void callDown(ShowMode mode);
    void buildCredits();
    void layoutCredits();
    void startCreditsScroll();
    void onAnimationDone();
    void armIdleAnimation();
    void playIdleAnimation();
    bool settleAnimationPerch();

    /// Settled before the panels take their places, since the main menu's place depends on it.
    bool m_hasAnimation = settleAnimationPerch();
    HubPanels m_panels{*this};
    HubContestant m_contestant{*this, m_cancelButton, [this] { return m_setupPage.hasPreviousPlayer(); }};
    NewContestantPage m_newContestantPage{*this};
    ProfilePage m_profilePage{*this};
    SetupPage m_setupPage{*this};
    OutfitPage m_outfitPage{*this};
    GalleryPage m_galleryPage{*this};
    FilmPlayer m_animationPlayer{*this, m_animationImage, [this] { onAnimationDone(); }};

    FHandle<FFrameAnimation> m_idleAnimation = makeEffect<FFrameAnimation>();
    FHandle<FTimer> m_idleTimer = makeEffect<FTimer>();
};
