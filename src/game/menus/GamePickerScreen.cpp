#include "game/menus/GamePickerScreen.h"

#include "game/app/VLVOOnlineUserInterface.h"

namespace {

constexpr int k_usedAlpha = 122;
/// Of a pointing device that has one.
constexpr int k_menuButton = 5;

} // namespace

GamePickerScreen::GamePickerScreen()
{
    m_lights->initializeBackground(m_lightRig);
}

void GamePickerScreen::onPrime()
{
    OverlayScreen::onPrime();
    VLVOOnlineUserInterface& application = getApplication();
    const Show& show = application.model().show();
    application.restoreDefaultCursor();
    giveButtonsCursor(*this);

    m_contestantPanel->restoreNamePlate();
    m_contestantPanel->setContestant(show.activePlayer);
    m_contestantPanel->namePlate().setMarksVisible(show.strikesCount);
    m_contestantPanel->show();
    m_prompt->setText(show.activePlayer->getName() + *m_promptText);

    for (std::size_t slot = 0; slot < show.gameChoices.size(); ++slot) {
        const auto [game, used] = show.gameChoices[slot];
        m_games[slot]->setEnabled(isPricingGame(game) && !used);
        if (isPricingGame(game)) {
            m_slotPictures[slot]->setImage(m_gamePictures[game - k_screenKestrel]);
            m_offeredGames[slot] = game;
        }
        if (used)
            m_slotPictures[slot]->setAlpha(k_usedAlpha);
    }
    application.sound().playRandomSpeech(m_invitations);
}

void GamePickerScreen::onPointerDown(const FPointerEvent& event)
{
    const bool isMenuButton = isSameButton(static_cast<int>(event.button), k_menuButton);
    if (!getApplication().isPaused()) {
        if (isMenuButton || event.button == PointerButton::k_middle)
            return pauseGame();
    } else if (isMenuButton && m_pauseMenuLayer->isVisible() && m_resumeButton->isEnabled()) {
        resumeGame();
    }
    OverlayScreen::onPointerDown(event);
}

void GamePickerScreen::pickGame(int slot)
{
    VLVOModel& model = getApplication().model();
    model.show().gameChoices.at(slot).used = true;
    model.show().nextPricingGame = m_offeredGames.at(slot);
    getApplication().goToScreen(model.nextGamePhase());
}
