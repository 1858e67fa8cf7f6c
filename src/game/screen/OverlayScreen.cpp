#include "game/screen/OverlayScreen.h"

#include "framework/core/FContext.h"
#include "framework/core/FString.h"
#include "framework/graphics/FGraphModule.h"
#include "game/widgets/ContestantNames.h"
#include "platform/Desktop.h"

namespace {

constexpr int k_menuSlideMs = 150;
constexpr int k_dimAlpha = 80;
constexpr int k_settlingMs = 250;
constexpr int k_popupIntervalMs = 1000;

void showOnTop(FWidget& layer)
{
    layer.setVisible(true);
    layer.bringToFront();
}

} // namespace

OverlayScreen::OverlayScreen() : m_dialogueBox(makeChild<DialogueBox>(*this))
{
    buildVolumeSliders();
    m_helpLabel->setTextOffset(FPoint());
    m_helpLabel->enableAutoHeight();
}

void OverlayScreen::onPrime()
{
    VLVOOnlineUserInterface& application = getApplication();
    m_dialogueBox->setVisible(false);
    giveButtonsCursor(*m_dialogueBox);
    for (const auto& layer : {m_pauseMenuLayer, m_optionsLayer, m_confirmLayer, m_helpLayer, m_adLayer})
        giveButtonsCursor(*layer);

    // A screen that comes back finds every panel closed, and the menu out of sight.
    for (const auto& layer : {m_confirmLayer, m_helpLayer, m_adLayer})
        layer->setVisible(false);
    resetPauseMenu();
    resetOptionsPanel();
    updateVolumeSliders();

    application.flags().menuOpen = application.flags().lineSkippable = false;
    application.sound().forbidSkippingSpeech();
    m_primeTimer->after(k_settlingMs, queued([] { getApplication().flags().loadingDone = false; }));
}

void OverlayScreen::giveButtonsCursor(const FWidgetContainer& container)
{
    for (const auto& child : container.children()) {
        if (const auto* group = dynamic_cast<FWidgetContainer*>(child.get()))
            giveButtonsCursor(*group);
        else if (dynamic_cast<FButton*>(child.get()))
            child->setPointerCursor(getApplication().cursor(CursorType::k_hand));
    }
}

void OverlayScreen::onPointerDown(const FPointerEvent& event)
{
    FScreen::onPointerDown(event);
    if (m_dialogueBox->isVisible() && getApplication().flags().popupsReplaying) {
        endReplay();
        m_dialogueBox->setReplayButtonVisible(true);
    }
}

// The pause menu

void OverlayScreen::resetPauseMenu()
{
    m_pauseMenuLayer->setVisible(false);
    m_menuHoldsPause = false;
    m_buttonsMove->stop();
    m_frameMove->stop();
    m_dimFade->stop();
    const FPoint away{m_pauseMenuFrame->getHeight(), 0};
    m_pauseMenuButtons->setPosition(m_menuHome - away);
    m_pauseMenuFrame->setPosition(m_menuHome + away);
    enableMenu(false);
}

void OverlayScreen::pauseGame()
{
    if (std::exchange(m_menuHoldsPause, true))
        return;
    // A menu button can open the menu while another button holds something of the screen down. The menu comes over
    // it: that press ends here, and its release makes no click behind the menu.
    for (int pointer = 0; pointer < k_pointerCount; ++pointer) {
        if (const FWidget* held = getCapture(pointer))
            forgetWidget(*held);
    }
    VLVOOnlineUserInterface& application = getApplication();
    m_gameCursor = application.cursorType();
    application.restoreDefaultCursor();
    application.setPaused(true);
    application.flags().menuOpen = true;

    slideMenuIn();
}

void OverlayScreen::slideMenuIn()
{
    showOnTop(*m_pauseMenuLayer);
    m_pauseMenuDim->setAlpha(k_dimAlpha);
    slideMenu(0, k_dimAlpha, queued([this] { enableMenu(m_menuHoldsPause); }));
}

void OverlayScreen::resumeGame()
{
    if (!std::exchange(m_menuHoldsPause, false))
        return;
    VLVOOnlineUserInterface& application = getApplication();
    application.flags().menuOpen = false;
    application.setPaused(false);
    application.changeCursor(m_gameCursor);

    enableMenu(false);
    slideMenu(m_pauseMenuFrame->getHeight(), 0, queued([this] { m_pauseMenuLayer->setVisible(m_menuHoldsPause); }));
}

void OverlayScreen::slideMenu(int distance, int dimAlpha, FCallback then)
{
    m_frameMove->setCompletionListener(std::move(then));
    m_buttonsMove->moveTo(m_menuHome - FPoint{distance, 0}, {k_menuSlideMs});
    m_frameMove->moveTo(m_menuHome + FPoint{distance, 0}, {k_menuSlideMs});
    m_dimFade->fadeTo(dimAlpha, {k_menuSlideMs});
}

void OverlayScreen::enableMenu(bool enabled)
{
    for (const auto& button : {m_resumeButton, m_optionsButton, m_mainMenuButton, m_quitButton, m_helpButton})
        button->setEnabled(enabled);
}

// Questions

void OverlayScreen::showConfirmDialog(Question question, FCallback onYes)
{
    m_confirmQuestion = question;
    m_confirmAction = std::move(onYes);
    m_confirmLabel->setText(m_confirmTexts.at(static_cast<std::size_t>(question) - 1));
    m_pauseMenuLayer->setVisible(false);
    showOnTop(*m_confirmLayer);
}

void OverlayScreen::onConfirmYes(FButton&)
{
    VLVOOnlineUserInterface& application = getApplication();
    m_confirmLayer->setVisible(false);
    switch (m_confirmQuestion) {
    case Question::k_deleteContestant: return m_confirmAction();
    case Question::k_quit: return application.quit();
    case Question::k_leaveToHub:
        onLeaveToHub();
        application.saveProfile();
        application.goToScreen(k_screenHub);
        return application.sound().stopAllSounds();
    }
}

void OverlayScreen::onConfirmNo(FButton&)
{
    m_confirmLayer->setVisible(false);
    m_pauseMenuLayer->setVisible(m_menuHoldsPause);
}

// Popups

void OverlayScreen::addPopup(FHandle<MessagePopup> popup)
{
    addChild(popup);
    m_popups.push_back(std::move(popup));
    m_dialogueBox->setReplayButtonVisible(true);
}

FHandle<MessagePopup> OverlayScreen::addPopup(const FText& text, PopupSide side, const MessagePopup::Anchor& anchor)
{
    addPopup(makeHandle<MessagePopup>(*this, text, side, anchor));
    return m_popups.back();
}

void OverlayScreen::setPlayerPlaceholder(const Profile& profile) const
{
    getApplication().setPlaceholder(L"{player}", nameInSentence(m_characterNames, profile));
}

void OverlayScreen::clearPopups()
{
    endReplay();
    for (const auto& popup : std::exchange(m_popups, {}))
        removeChild(popup);
    m_dialogueBox->setReplayButtonVisible(false);
}

void OverlayScreen::onReplayPopupsClicked(FButton&)
{
    if (getApplication().flags().popupsReplaying)
        return;
    getApplication().setPaused(true);
    m_replayHoldsPause = true;
    replayPopups();
    m_dialogueBox->setReplayButtonVisible(false);
}

void OverlayScreen::replayPopups()
{
    getApplication().flags().popupsReplaying = true;
    for (int index = 0; const auto& popup : m_popups)
        popup->show(index++ * k_popupIntervalMs);
}

void OverlayScreen::hidePopups()
{
    getApplication().flags().popupsReplaying = false;
    for (const auto& popup : m_popups)
        popup->hide();
}

void OverlayScreen::endReplay()
{
    hidePopups();
    if (std::exchange(m_replayHoldsPause, false))
        getApplication().setPaused(false);
}

// Help

void OverlayScreen::openHelpPanel()
{
    getApplication().setPaused(true);
    m_pauseMenuLayer->setVisible(false);
    showHelpPage(0);
    showOnTop(*m_helpLayer);
}

void OverlayScreen::showHelpPage(int page)
{
    // A page ends with a whole row.
    const int rowHeight = m_helpLabel->lineHeight();
    const int pageHeight = m_helpViewport->getHeight() / rowHeight * rowHeight;
    const int pageCount = (m_helpLabel->getHeight() + pageHeight - 1) / pageHeight;

    m_helpPage = page;
    m_helpViewport->setHeight(pageHeight);
    m_helpViewport->setContentOffset({0, page * pageHeight});
    m_helpPageLabel->setText(*m_pageWordText + L' ' + std::to_wstring(page + 1) + L'/' + std::to_wstring(pageCount));
    m_helpPrevButton->setEnabled(page > 0);
    m_helpNextButton->setEnabled(page < pageCount - 1);
}

void OverlayScreen::onHelpClosed(FButton&)
{
    getApplication().setPaused(false);
    m_helpLayer->setVisible(false);
    m_pauseMenuLayer->setVisible(m_menuHoldsPause);
}

// Advertisements

void OverlayScreen::showAdPanel(Ad ad)
{
    m_currentAd = std::move(ad);
    showOnTop(*m_adLayer);
}

void OverlayScreen::onAdBannerClicked(FButton&)
{
    service<FGraphModule>().minimizeWindow();
    getApplication().adLog().recordAdSiteAccess(m_currentAd.productId);
    context().desktop().openUrl(FString::toUtf8(m_currentAd.address));
    closeAdPanel();
    pauseGame();
}

void OverlayScreen::onAdLaterClicked(FButton&)
{
    AdLog& log = getApplication().adLog();
    log.recordAdSiteAccess(m_currentAd.productId);
    log.deferUrl(m_currentAd.address);
    closeAdPanel();
}

void OverlayScreen::closeAdPanel()
{
    m_adLayer->setVisible(false);
    std::exchange(m_currentAd, {}).onClosed();
    getApplication().requestScreenUpdate();
}
