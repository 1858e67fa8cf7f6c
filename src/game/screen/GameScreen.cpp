#include "game/screen/GameScreen.h"

#include "framework/core/FRandom.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/GameLog.h"
#include "game/screen/EndSequence.h"
#include "game/screen/ProductWidget.h"
#include "game/screen/ShowOpening.h"
#include "game/widgets/AmountCounter.h"
#include "game/widgets/BackgroundLights.h"
#include "game/widgets/ContestantNamePlate.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ContestantWidget.h"
#include "game/widgets/PlayerWindow.h"

namespace {

/// Makes the start and the end of a visit easy to find in the log.
/// With whether the screen was on its way out.
void logBetweenBanners(std::string_view what, bool closing)
{
    const std::string rule(48, '$');
    gameLog.write("DEBUG{}", rule);
    gameLog.write("{}", what);
    gameLog.write("m_timerNextPhase is running? {}", closing ? 1 : 0);
    gameLog.write("{}DEBUG", rule);
}

/// The side of a point that faces the middle of the screen.
PopupSide sideWithRoom(FPoint point)
{
    const bool isLeft = point.x < k_screenSize.width / 2;
    if (point.y <= k_screenSize.height / 2)
        return isLeft ? PopupSide::k_rightHanging : PopupSide::k_leftHanging;
    return isLeft ? PopupSide::k_rightRising : PopupSide::k_leftRising;
}

} // namespace

GameScreen::GameScreen()
    : m_contestantPanel(makeChild<ContestantPanel>(*this)),
      m_information(makeChild<Information>(*this)),
      m_backgroundLights(makeChild<BackgroundLights>(*this)),
      m_playerWindow(makeChild<PlayerWindow>()),
      m_opening(makeChild<ShowOpening>(*this)),
      m_endSequence(makeChild<EndSequence>(*this)),
      m_productSteps(makeEffect<Timeline>(*this)),
      m_chimes(makeEffect<Timeline>(*this))
{
}

void GameScreen::onPrime()
{
    VLVOOnlineUserInterface& application = getApplication();
    const Show& show = application.model().show();
    onPrimeHook();
    application.restoreDefaultCursor();
    application.sound().stopAllSounds();
    OverlayScreen::onPrime();

    if (const auto player = activePlayer())
        m_contestantPanel->setContestant(player);
    m_contestantPanel->namePlate().setMarksVisible(show.strikesCount);
    m_contestantPanel->reset();
    m_dialogueBox->resetPlacement();
    // Each visit plays a game of its own: nothing won or timed at the visit before counts in it.
    m_cashWon.clear();
    m_prizesWon.clear();
    m_resultData.clear();
    m_result.reset();
    m_secondResult.reset();
    m_finished = false;
    m_leaving = false;
    m_elapsedMs = 0;
    clearPopups();

    m_opening->prepareOpening(show);
    m_playerWindow->setMode(PlayerWindow::Mode::k_clear);
    m_playerWindow->setFadeCallback([this] { hidePlayerWindow(); });
    m_playerWindow->start();
    logBetweenBanners("GameScreen::onPrime", m_endSequence->isClosing());
}

void GameScreen::hidePlayerWindow()
{
    m_playerWindow->setMode(PlayerWindow::Mode::k_none);
}

void GameScreen::onQuit()
{
    m_endSequence->settle();
}

/// A result already told is the player's, as on a close: leaving gives up only what is still to be played.
void GameScreen::onLeaveToHub()
{
    m_endSequence->settle();
}

void GameScreen::onUpdate(int elapsedMs)
{
    if (getApplication().flags().updateRequested)
        serveUpdateRequest();
    if (!getApplication().isPaused())
        m_elapsedMs += elapsedMs;
}

void GameScreen::onPointerDown(const FPointerEvent& event)
{
    OverlayScreen::onPointerDown(event);
    if (m_productHelpPopup)
        std::exchange(m_productHelpPopup, nullptr)->hide();
    if (m_endSequence->isStrikeHelpUp())
        m_endSequence->closeStrikeHelp();
    else if (!getApplication().isPaused()) {
        if (!m_dialogueBox->isOverButton(event.position))
            skipAhead(event.position);
        const FRect spared = m_hitArea->getRect().movedBy(m_hitAreaFrame->getPosition());
        if (!spared.contains(event.position))
            m_endSequence->skipEndSequence();
    }
}

void GameScreen::skipAhead(FPoint position)
{
    // A press on the host's box leaves an opening playing; one anywhere else skips the rest of it.
    if (m_opening->isUp()) {
        if (!m_dialogueBox->isShownWithin(*this) || !m_dialogueBox->screenRect().contains(position))
            m_opening->skip();
        return;
    }
    if (getApplication().flags().lineSkippable)
        m_dialogueBox->skip();
    getApplication().sound().skipSpeech();
}

void GameScreen::resetInputState()
{
    getApplication().sound().setSpeechEndHandler({});
    m_dialogueBox->clear();
    m_dialogueBox->setDoneHandler({});
    m_productSteps->clear();
    for (const auto& product : m_products)
        product->releaseMedia();
}

FHandle<Profile> GameScreen::activePlayer() const
{
    return getApplication().model().show().activePlayer;
}

void GameScreen::setOpeningDoneHandler(FCallback done)
{
    m_opening->setDoneHandler(std::move(done));
}

void GameScreen::stepOpening()
{
    m_opening->start();
}

void GameScreen::setOpeningRevealWidgets(std::vector<FWatched<FWidget>> widgets)
{
    m_opening->setRevealWidgets(std::move(widgets));
}

void GameScreen::endGame(const Outcome& outcome)
{
    setResult(outcome);
    queueFinishGame();
}

void GameScreen::setResult(const Outcome& outcome)
{
    if (m_finished)
        return;
    m_result = GameResult{.gameType = static_cast<ScreenId>(getApplication().currentScreenId().value()),
                          .elapsedMs = m_elapsedMs,
                          .grade = outcome.grade,
                          .won = outcome.won,
                          .player = outcome.player ? outcome.player : activePlayer(),
                          .cash = m_cashWon,
                          .prizes = m_prizesWon,
                          .figures = m_resultData};
}

void GameScreen::queueFinishGame()
{
    FDebug::check(m_result && m_result->player, "A game has ended without a result or without a player");
    if (!std::exchange(m_finished, true))
        post([this] { m_endSequence->finishGame(*m_result); });
}

void GameScreen::nextGamePhase()
{
    if (std::exchange(m_leaving, true))
        return;
    logBetweenBanners("GameScreen::nextGamePhase()", m_endSequence->isClosing());
    getApplication().goToScreen(getApplication().model().nextGamePhase());
}

FHandle<ProductWidget> GameScreen::makeProductWidget(ProductRef product, FHandle<FPixmap> cover)
{
    const auto widget = m_products.emplace_back(makeHandle<ProductWidget>(*this, m_dialogueBox, std::move(cover)));
    if (product)
        widget->setProduct(std::move(product));
    return widget;
}

void GameScreen::showProduct(const FHandle<ProductWidget>& product)
{
    m_productSteps->clear();
    product->present(makeCallbackDelegate(*this, [this] {
        getApplication().sound().setDucked(false);
        m_productSteps->after(50, [this] { onProductShown(); });
    }));
    if (product->hasAdvertisement())
        showProductHelp(*product);
}

void GameScreen::showProductHelp(ProductWidget& product)
{
    VLVOModel& model = getApplication().model();
    if (model.show().mode == ShowMode::k_multiplayer ||
        std::exchange(model.humanPlayer()->hasSeenAdClickableHelp, true))
        return;
    const MessagePopup::Anchor anchor(product);
    // Beside a product of a pricing game the help is written in orange; the bidders' round keeps the plain bubble.
    const PopupInk ink =
        getApplication().currentScreenId() == k_screenBiddersBench ? PopupInk::k_black : PopupInk::k_orange;
    m_productHelpPopup = makeChild<MessagePopup>(*this, m_productHelpText, sideWithRoom(anchor.center), anchor, ink);
    m_productHelpPopup->show();
}

/// An advertisement has been clicked, or its panel has closed.
void GameScreen::serveUpdateRequest()
{
    VLVOOnlineUserInterface& application = getApplication();
    gameLog.write("Updating...");
    const auto clicked = std::ranges::find_if(m_products, &ProductWidget::takeAdClick);
    if (clicked != m_products.end()) {
        const Product& product = *(*clicked)->product();
        application.setPaused(true);
        showAdPanel({product.id, product.link, [&application] { application.setPaused(false); }});
    }
    application.sound().setDucked(clicked != m_products.end());
    gameLog.write("Updated");
    application.flags().updateRequested = false;
}

void GameScreen::showAmountCounter(int amount, FPoint centre, float scale, FCallback done)
{
    showAmountCounterWithImages(amount, centre, {m_counterDigits, m_counterCurrency, m_counterSeparator}, scale,
                                std::move(done));
}

void GameScreen::showAmountCounterWithImages(int amount, FPoint centre, const AmountCounter::Look& look, float scale,
                                             FCallback done)
{
    hideAmountCounter();
    m_amountCounter = makeHandle<AmountCounter>(look, amount, scale);
    m_amountCounter->setCenter(centre);
    m_amountCounter->start(std::move(done));
    addChild(m_amountCounter);
}

void GameScreen::hideAmountCounter()
{
    if (m_amountCounter)
        removeChild(std::exchange(m_amountCounter, nullptr));
}

void GameScreen::setMood(Mood mood)
{
    m_contestantPanel->contestant().setMood(mood);
}

void GameScreen::playSound(const FHandle<FSample>& sound)
{
    getApplication().sound().playSoundEffect(sound);
}

void GameScreen::playMusic(const FHandle<FSample>& tune)
{
    getApplication().sound().playMusic(tune);
}

void GameScreen::playLoseChimes()
{
    const auto chime = [this] { playLoseSound(); };
    chime();
    m_chimes->after(1000, chime).then(1000, chime);
}

void GameScreen::playApplause()
{
    playSound(service<FRandom>().pick(m_applauseSounds));
}
