#include "game/menus/hub/HubScreen.h"

#include "framework/core/FContext.h"
#include "framework/core/FRandom.h"
#include "framework/graphics/FGraphModule.h"
#include "game/app/VLVOOnlineUserInterface.h"

#include <algorithm>

namespace {

constexpr std::size_t k_fewestPlayers = 2;
constexpr int k_creditsGap = 20;
constexpr int k_creditsMsPerPixel = 28;
constexpr int k_idleAnimationMs = 1944;
constexpr int k_shortestIdleWaitMs = 30'000;
constexpr int k_longestIdleWaitMs = 60'000;

/// A name of letters, digits and inner hyphens, or several joined by dots, with a port after a colon if need be.
bool isHostName(std::string_view host)
{
    if (const std::size_t colon = host.find(':'); colon != host.npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        host = host.substr(0, colon);
    }
    const auto isAlphanumeric = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    for (std::size_t start = 0;;) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, dot - start);
        if (label.empty() || !isAlphanumeric(label.front()) || !isAlphanumeric(label.back()) ||
            !std::ranges::all_of(label, [&](char c) { return isAlphanumeric(c) || c == '-'; }))
            return false;
        if (dot == host.size())
            return true;
        start = dot + 1;
    }
}

/// The host of the game's web site. Empty unless the edition has one; a value that names more than a host, such as
/// another page or a user, is no host, so that the link always leads to the live game's page.
std::string webSite()
{
    std::string host = context().platform().preferences->read("WEB_SITE").value_or("");
    return isHostName(host) ? host : "";
}

} // namespace

HubScreen::HubScreen()
{
    m_entryField->enterListeners().add([this](FTextField&, std::wstring_view) { onEnterKey(); });
    m_webLinkButton->setVisible(!webSite().empty());
    buildCredits();

    if (m_hasAnimation) {
        m_idleAnimation->attachTo(*m_idleBird, m_idleBirdFrames);
        m_idleAnimation->setCompletionListener(queued(&HubScreen::armIdleAnimation));
        armIdleAnimation();
    }
}

bool HubScreen::settleAnimationPerch()
{
    // The animation is in English only. Without its button the menu would end in a gap over the bottom row, so the
    // buttons come down by half of the room it leaves and stand in the middle of the stage's free height.
    const bool hasAnimation = getApplication().numberFormat() != Language::k_french;
    m_animationPerch->setVisible(hasAnimation);
    if (!hasAnimation) {
        const int room = m_animation->getBottom() - m_about->getBottom();
        m_mainMenuPanel->setPosition(m_mainMenuPanel->getPosition() + FPoint{0, room / 2});
    }
    return hasAnimation;
}

void HubScreen::onPrime()
{
    OverlayScreen::onPrime();
    VLVOOnlineUserInterface& application = getApplication();
    Show& show = application.model().show();
    show.mode = ShowMode::k_season;
    show.isSingleGame = false;
    application.restoreDefaultCursor();
    giveButtonsCursor(*this);
    // Put up when a show is called, and not wanted on the way back.
    m_loadingCover->setVisible(false);
    m_podiumView->setCamera(AvatarSceneWidget::k_cameraAll);

    if (application.flags().firstRun) {
        m_panels.showAtOnce(HubPanel::k_newContestant);
        m_newContestantPage.show();
    } else {
        m_panels.showAtOnce(HubPanel::k_mainMenu);
        makeProfileCurrent(application.model().humanPlayer());
        m_contestant.showPlayerAvatar();
    }
    application.sound().stopAllSoundsButMusic();
    application.sound().playMusic(m_hubMusic);
}

void HubScreen::resetInputState()
{
    HubScreenBase::resetInputState();
    getApplication().saveProfile();
}

void HubScreen::makeProfileCurrent(const FHandle<Profile>& profile)
{
    getApplication().model().roster().setCurrentProfile(profile);
    profile->updateRanking();
    m_galleryPage.refreshGallery();
}

void HubScreen::openPage(HubPanel page, const FText& cancelCaption, std::function<void()> show)
{
    m_panels.open(page, [this, cancelCaption, show = std::move(show)] {
        m_cancelButton->setCaption(cancelCaption);
        show();
    });
}

void HubScreen::openBaseAvatarPage()
{
    openPage(HubPanel::k_newContestant, m_cancelCaption, [this] { m_newContestantPage.show(); });
}

void HubScreen::openProfilePage()
{
    openPage(HubPanel::k_profiles, m_mainMenuCaption, [this] { m_profilePage.show(); });
}

void HubScreen::onEditOutfitClicked(FButton&)
{
    openPage(HubPanel::k_outfit, m_mainMenuCaption, [this] { m_outfitPage.showTab(0); });
}

void HubScreen::onGalleryClicked(FButton&)
{
    openPage(HubPanel::k_gallery, m_mainMenuCaption, [this] { m_galleryPage.refreshGallery(); });
}

void HubScreen::onCancelClicked(FButton&)
{
    if (m_panels.isBusy())
        return;
    m_contestant.previewPlayer();
    switch (m_panels.current()) {
    case HubPanel::k_newContestant: openProfilePage(); break;
    case HubPanel::k_setup: m_panels.open(HubPanel::k_playerCount); break;
    default: openMainMenu();
    }
}

void HubScreen::onEnterKey()
{
    if (m_panels.isBusy())
        return;
    if (m_panels.current() == HubPanel::k_newContestant)
        m_newContestantPage.onEnterKey();
    else
        m_outfitPage.onCodeWordEntered();
}

/// The help stands over the contestant, beside the board that it is opened from: both would show round its edges.
void HubScreen::onHelpClicked(FButton& button)
{
    m_aboutPanel->setVisible(false);
    m_contestant.hideNamePlate();
    OverlayScreen::onHelpClicked(button);
}

void HubScreen::onHelpClosed(FButton& button)
{
    OverlayScreen::onHelpClosed(button);
    m_aboutPanel->setVisible(m_panels.current() == HubPanel::k_about);
    m_contestant.showProfileOnNamePlate(*getApplication().model().humanPlayer());
}

void HubScreen::onQuitClicked(FButton&)
{
    getApplication().sound().stopAllSounds();
    getApplication().quit();
}

/// The cover dims the hub while what it started comes up.
void HubScreen::showLoadingCover()
{
    m_loadingCover->setVisible(true);
}

/// The call-down screen starts the season or the show.
void HubScreen::callDown(ShowMode mode)
{
    Show& show = getApplication().model().show();
    show.mode = mode;
    show.inProgress = false;
    showLoadingCover();
    getApplication().goToScreen(k_screenSummons);
}

void HubScreen::onPlayerCountClicked(int index)
{
    m_setupPage.beginMultiplayerSetup(k_fewestPlayers + index);
}

void HubScreen::onOptionsClicked(FButton&)
{
    m_panels.open(HubPanel::k_options, [this] {
        m_creditsRoll->stop();
        resetOptionsPanel();
        updateVolumeSliders();
        m_optionsDim->setVisible(false);
        m_optionsExtraButton->setVisible(true);
        m_optionsLayer->setVisible(true);
        m_optionsLayer->bringToFront();
    });
}

void HubScreen::onOptionsDone(FButton&)
{
    if (m_panels.open(HubPanel::k_mainMenu, [this] { resetOptionsPanel(); }))
        getApplication().saveParams();
}

void HubScreen::buildCredits()
{
    getApplication().setPlaceholder(L"{version}", getVersion());
    m_versionLabel->setText(getApplication().expandPlaceholders(m_versionCaption));
    m_creditsRoll->addStyle(m_roleStyle);
    m_creditsRoll->addStyle(m_nameStyle);
    layoutCredits();
}

/// Each role over its names, and a gap before the next.
void HubScreen::layoutCredits()
{
    enum CreditStyle { k_role, k_name };
    for (std::size_t group = 0; group < m_creditRoles.size(); ++group) {
        m_creditsRoll->addLine(k_role, m_creditRoles[group]);
        m_creditsRoll->addLine(k_name, m_creditNames[group]);
        m_creditsRoll->addGap(k_creditsGap);
    }
}

void HubScreen::onCreditsClicked(FButton&)
{
    m_panels.open(HubPanel::k_credits, [this] {
        resetOptionsPanel();
        startCreditsScroll();
    });
}

/// Again and again, for as long as the panel stays.
void HubScreen::startCreditsScroll()
{
    m_creditsRoll->roll((m_creditsRoll->getHeight() + m_creditsRoll->columnHeight()) * k_creditsMsPerPixel,
                        [this] { startCreditsScroll(); });
}

void HubScreen::onAnimationClicked(FButton&)
{
    m_panels.open(HubPanel::k_animation, [this] {
        showLoadingCover();
        // The contestant stands behind the film, but the name tag would hang out under it.
        m_contestant.hideNamePlate();
        m_animationPlayer.play(m_animationFilm, m_animationVoice);
    });
}

void HubScreen::onAnimationDone()
{
    if (m_panels.current() == HubPanel::k_animation && m_panels.open(HubPanel::k_mainMenu)) {
        m_animationPlayer.stop();
        m_loadingCover->setVisible(false);
        m_contestant.showProfileOnNamePlate(*getApplication().model().humanPlayer());
    }
}

void HubScreen::armIdleAnimation()
{
    m_idleTimer->after(randomRange(k_shortestIdleWaitMs, k_longestIdleWaitMs), queued(&HubScreen::playIdleAnimation));
}

void HubScreen::playIdleAnimation()
{
    m_idleAnimation->play({.ms = k_idleAnimationMs});
}

void HubScreen::onWebLinkClicked(FButton&)
{
    service<FGraphModule>().minimizeWindow();
    context().desktop().openUrl("https://" + webSite() + "/LiveGame");
}
