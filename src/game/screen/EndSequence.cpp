#include "game/screen/EndSequence.h"

#include "game/app/VLVOOnlineUserInterface.h"
#include "game/model/GameLog.h"
#include "game/screen/GameScreen.h"
#include "game/widgets/ContestantNamePlate.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ContestantWidget.h"
#include "game/widgets/FloatingTextLayer.h"
#include "game/widgets/ParticleShower.h"
#include "game/widgets/PlayerWindow.h"

using enum EndOfShowPanel::Variant;

namespace {

constexpr int k_coinCount = 40;

Show& show()
{
    return getApplication().model().show();
}

bool isOneShow()
{
    return show().mode == ShowMode::k_oneShow;
}

/// A show between friends leaves the statistics alone.
bool keepsStatistics()
{
    return show().mode != ShowMode::k_multiplayer;
}

/// The greater the win, the thicker the confetti.
int rainRate(int total)
{
    return total < 200 ? 10 : total < 2000 ? 50 : 100;
}

/// The bubble points at the player's own head, and rises from there over the crowd: lower down, beside the name plate,
/// it would cover the bidders' faces and seem to speak of one of them. The figure's view leaves room over the head for
/// its jumps, so the head is a little above the middle.
MessagePopup::Anchor strikeHelpAnchor(const FWidget& contestant)
{
    const FPoint topLeft = contestant.mapToScreen(contestant.getPosition());
    return MessagePopup::Anchor({topLeft.x + contestant.getWidth() / 2, topLeft.y + contestant.getHeight() * 9 / 20},
                                contestant.getWidth() / 2);
}

} // namespace

EndSequence::EndSequence(GameScreen& screen) : m_screen(screen)
{
    setRect(FRect::at({}, k_screenSize));
    setIgnoreInput(true);
    addChild(screen.m_strikeBackdrop);
    addChild(screen.m_strikeImage);
}

void EndSequence::finishGame(GameResult result)
{
    m_result = std::move(result);
    m_running = true;
    m_unpaid = m_result.gameType == k_screenGrandDial ? 0 : m_result.total();
    m_toFile = true;
    if (m_result.won)
        player().addUnlockedItems(getApplication().model().findUnlock(m_result.gameType, player().look.sex()));
    playResultMusic();
    switch (m_result.gameType) {
    case k_screenBiddersBench: finishBidding(); break;
    case k_screenGrandDial: finishWheel(); break;
    case k_screenFinalFaceoff: finishFinal(); break;
    default: finishPricingGame(); break;
    }
    m_screen.dialogueBox()->bringToFront();
}

void EndSequence::skipEndSequence()
{
    if (!m_running)
        return;
    if (m_coins)
        m_coins->setVisible(false);
    if (m_screen.m_information->isRunning()) {
        m_screen.m_information->skip();
    } else if (m_countUp) {
        pay(m_countUp->takeRest());
        m_screen.m_contestantPanel->namePlate().cancelFlash();
        onCountUpDone();
    } else {
        m_skippableSteps->hurry();
    }
}

void EndSequence::settle()
{
    if (m_unpaid > 0)
        pay(m_unpaid);
    if (m_toFile)
        fileResult();
    // A tied final's other winner, who would have come next.
    if (m_screen.m_secondResult) {
        m_result = *std::exchange(m_screen.m_secondResult, std::nullopt);
        pay(m_result.total());
        fileResult();
    }
}

void EndSequence::playResultMusic()
{
    const bool someoneHasWon = m_result.gameType == k_screenBiddersBench && show().mode == ShowMode::k_multiplayer;
    if (!isLoss() || someoneHasWon)
        return m_screen.playMusic(m_screen.m_resultMusic);
    m_screen.playMusic(m_screen.m_lossMusic);
    getApplication().crowd().raiseCrowdForDuration(500);
}

// The message

void EndSequence::finishBidding()
{
    bringContestantOn();
    if (!isLoss()) {
        m_rain = m_screen.makeChild<ParticleShower>(m_screen.m_confetti, m_screen.m_fountainStar);
        m_rain->setMode(ParticleShower::Mode::k_rain, rainRate(m_result.total()));
        showWinMessage(m_result.total(), &EndSequence::countUpWinnings);
        m_screen.m_contestantPanel->show();
        return m_screen.setMood(k_moodClap);
    }

    m_screen.m_contestantPanel->bringToFront();
    if (show().mode == ShowMode::k_season) {
        m_screen.playApplause();
        showPause(show().strikesCount ? &EndSequence::afterLostBid : &EndSequence::countUpWinnings);
    } else if (!isOneShow()) {
        countUpWinnings();
    } else if (show().biddingRound + 1 < Show::k_biddingTries) {
        afterLostBid();
    } else {
        showSeasonSummary(k_plain);
    }
}

void EndSequence::finishWheel()
{
    if (isLoss() && isOneShow())
        return showSeasonSummary(k_plain);
    m_screen.m_contestantPanel->slideIn(queued([this] {
        m_screen.m_contestantPanel->setContestant(m_result.player);
        m_screen.m_contestantPanel->bringToFront();
        m_skippableSteps->after(1000,
                                [this] { m_screen.m_contestantPanel->show(queued(&EndSequence::showWheelMessage)); });
    }));
    m_screen.onWheelResult();
}

void EndSequence::finishFinal()
{
    bringContestantOn();
    m_screen.m_contestantPanel->setContestantVisible(true);
    if (!isLoss()) {
        showWinMessage(m_result.total(), &EndSequence::countUpWinnings);
        m_screen.m_contestantPanel->show();
    } else if (isOneShow()) {
        showSeasonSummary(k_plain);
    } else {
        showPause(&EndSequence::countUpWinnings);
    }
}

void EndSequence::finishPricingGame()
{
    m_screen.m_playerWindow->setMode(PlayerWindow::Mode::k_darken);
    m_screen.m_playerWindow->setFadeCallback({});
    m_screen.m_playerWindow->start();
    if (m_result.total() > 0)
        showWinMessage(m_result.total(), &EndSequence::countUpWinnings);
    else
        showPause(&EndSequence::countUpWinnings);
    getApplication().saveProfile();
}

/// The rounds have stages of their own, so their contestant has yet to come into the panel.
void EndSequence::bringContestantOn()
{
    m_screen.m_contestantPanel->setContestant(m_result.player);
    m_screen.m_playerWindow->setMode(PlayerWindow::Mode::k_darken);
    m_screen.m_playerWindow->setFadeCallback({});
    m_screen.m_playerWindow->start();
    m_screen.m_contestantPanel->moveOffScreen();
}

void EndSequence::showWinMessage(int amount, Step next)
{
    m_screen.m_contestantPanel->bringToFront();
    m_screen.m_information->showMessage(
        {.kind = m_result.grade == Grade::k_win ? InformationKind::k_win : InformationKind::k_winAlternate,
         .amount = amount,
         .isRecord = keepsStatistics() && amount > player().statistics(m_result.gameType).bestWinnings,
         .onDigitsLeave = amount > 0 ? now(&EndSequence::onAmountArrived) : FCallback(),
         .onEnd = now(next)});
}

void EndSequence::showPause(Step next)
{
    m_screen.m_information->showMessage({.kind = InformationKind::k_pause, .onEnd = now(next)});
}

void EndSequence::afterLostBid()
{
    ContestantPanel& panel = *m_screen.m_contestantPanel;
    panel.show(queued(isOneShow() ? &EndSequence::sayRoundsLeftLine : &EndSequence::addStrike));
    panel.contestant().setMood(k_moodLoseBig, 5000, k_moodIdle);
}

/// The wheel pays its bonuses as they are spun, so there is nothing to count.
void EndSequence::showWheelMessage()
{
    m_screen.m_playerWindow->setMode(PlayerWindow::Mode::k_darken);
    m_screen.m_playerWindow->setFadeCallback({});
    m_screen.m_playerWindow->start();
    if (isLoss()) {
        showPause(&EndSequence::afterLostWheel);
        m_screen.dialogueBox()->clear();
    } else {
        m_screen.m_contestantPanel->bringToFront();
        if (show().isSingleGame)
            showWinMessage(0, &EndSequence::onCountUpDone);
        else {
            m_screen.m_information->setStepCallback(now(&EndSequence::onCountUpDone));
            m_screen.m_information->showMessage({.kind = InformationKind::k_twoLines});
        }
        m_screen.setMood(k_moodWinBig);
    }
    m_screen.dialogueBox()->bringToFront();
}

void EndSequence::afterLostWheel()
{
    show().afterWheel = true;
    m_skippableSteps->after(800, [this] { scheduleRecordResult(); });
}

// The winnings

void EndSequence::onAmountArrived()
{
    m_screen.m_contestantPanel->enlargeNamePlate();
    m_screen.m_contestantPanel->namePlate().flashStep();
    m_coinDelay->after(200, [this] { startFloatingText(); });
}

/// Coins rain over the plate as the amount comes into it.
void EndSequence::startFloatingText()
{
    const FWidget& spot = *m_screen.m_plateCoinsSpot;
    const auto coins = makeHandle<FloatingTextLayer>(m_screen.m_floatingSprite, k_coinCount, spot.getWidth());
    coins->setPosition(spot.getPosition());
    coins->start();
    m_screen.addChild(coins);
    m_coins = coins;
}

void EndSequence::countUpWinnings()
{
    if (m_result.total() == 0) {
        m_closing->after(1500, [this] { recordResult(); });
        return;
    }
    getApplication().crowd().settleCrowd();
    startWinningsCountUp(m_result.total());
}

void EndSequence::startWinningsCountUp(int amount)
{
    m_countUp.emplace(amount);
    m_steps->after(CountUp::k_tickMs, [this] { onCountUpTick(); });
}

void EndSequence::onCountUpTick()
{
    if (m_countUp->isDone()) {
        m_countUp.reset();
        m_steps->after(CountUp::k_tickMs, [this] { onCountUpDone(); });
        return;
    }
    m_screen.playSound(m_screen.m_countSound);
    pay(m_countUp->takeStep());
    m_steps->after(CountUp::k_tickMs, [this] { onCountUpTick(); });
}

void EndSequence::pay(int amount)
{
    player().addWinnings(amount);
    m_unpaid = std::max(0, m_unpaid - amount);
    m_screen.m_contestantPanel->namePlate().setAmount(player().seasonWinnings());
}

void EndSequence::onCountUpDone()
{
    m_countUp.reset();
    m_screen.m_contestantPanel->restoreNamePlate();
    m_steps->after(500, [this] { recordResult(); });
}

// A lost bid

void EndSequence::addStrike()
{
    constexpr int k_stampMs = 1000;
    gameLog.write("//////////////////////////////void GameScreen::addStrike()");
    bringToFront();
    m_motions.fadeIn(m_screen.m_strikeBackdrop, {200});
    m_motions.play(*m_screen.m_strikeImage, m_screen.m_strikeSheet, {.ms = k_stampMs});
    m_screen.playSound(m_screen.m_strikeSound);
    // A player who is out hears none.
    if (!player().isOut())
        sayStrikeLine(player().strikes());
    m_skippableSteps->after(k_stampMs, [this] { waitAfterStrike(); });
}

/// The host has two lines for each of the three strikes, told apart by how many came before.
void EndSequence::sayStrikeLine(int strikesBefore)
{
    getApplication().sound().playRandomSpeech(std::span(m_screen.m_strikeSpeech).subspan(2 * strikesBefore, 2));
}

void EndSequence::waitAfterStrike()
{
    m_steps->after(3000, [this] { flyStrikeToNamePlate(); });
}

void EndSequence::flyStrikeToNamePlate()
{
    constexpr FTiming k_flight{400, EasingCurve::k_easeIn};
    const int mark = std::min(player().strikes(), ContestantNamePlate::k_markCount - 1);
    m_screen.m_contestantPanel->enlargeNamePlate();
    // The mark's place is known only once the plate has grown.
    auto& flight = m_motions.make<FRectEffect>(m_screen.m_strikeImage);
    flight.callOnOwnerThread([=, this, &flight] {
        flight.animateRect(m_screen.m_contestantPanel->namePlate().markRectOnScreen(mark), k_flight);
    });
    m_motions.fadeOut(m_screen.m_strikeBackdrop, {k_flight.ms});
    m_screen.playSound(m_screen.m_strikeFlySound);

    m_steps->after(k_flight.ms, [this] { countStrike(); });
    m_skippableSteps->after(500, [this] {
        m_steps->hurry();
        player().hasSeenStrikeHelp ? showContestantMessage() : showStrikeHelp();
    });
}

void EndSequence::countStrike()
{
    player().addStrike();
    m_screen.m_contestantPanel->namePlate().showMarks(player().strikes());
    setVisible(false);
}

void EndSequence::showStrikeHelp()
{
    player().hasSeenStrikeHelp = true;
    m_strikeHelpPopup = m_screen.makeChild<MessagePopup>(m_screen, m_screen.m_strikeHelpText, PopupSide::k_rightRising,
                                                         strikeHelpAnchor(m_screen.m_contestantPanel->contestant()));
    m_strikeHelpPopup->show();
    getApplication().setPaused(true);
}

void EndSequence::closeStrikeHelp()
{
    std::exchange(m_strikeHelpPopup, nullptr)->hide();
    getApplication().setPaused(false);
    showContestantMessage();
}

void EndSequence::sayRoundsLeftLine()
{
    m_screen.dialogueBox()->setPlacement(DialogueBox::k_docked);
    m_screen.dialogueBox()->sayLine(m_screen.m_triesLeftLines.at(show().biddingRound),
                                    now(&EndSequence::showContestantMessage));
}

void EndSequence::showContestantMessage()
{
    m_screen.m_contestantPanel->restoreNamePlate();
    m_screen.m_contestantPanel->slideIn(queued(&EndSequence::scheduleRecordResult));
}

// The books

void EndSequence::scheduleRecordResult()
{
    m_steps->after(1000, [this] { recordResult(); });
}

void EndSequence::recordResult()
{
    const GameStatistics before = player().statistics(m_result.gameType);
    if (player().bestSeason() <= player().seasonWinnings())
        show().isSeasonRecord = true;
    fileResult();

    const GameStatistics& after = player().statistics(m_result.gameType);
    if (after.bestWinnings != before.bestWinnings && show().isSingleGame)
        getApplication().saveProfile();
    if (after.unlockedAchievement && !before.unlockedAchievement)
        showNewAward();
    else
        afterResultRecorded();
}

void EndSequence::fileResult()
{
    m_toFile = false;
    const auto seat = std::ranges::find(show().contestants, player().uniqueId(), &Profile::uniqueId);
    if (keepsStatistics() && seat != show().contestants.end())
        (*seat)->addGameResult(m_result);
}

void EndSequence::showNewAward()
{
    m_screen.m_information->showMessage(
        {.kind = InformationKind::k_banner, .onEnd = now(&EndSequence::afterResultRecorded)});
}

void EndSequence::afterResultRecorded()
{
    const bool seasonIsOver = show().strikesCount && player().isOut();
    const bool showIsWon = isOneShow() && m_result.gameType == k_screenFinalFaceoff && m_result.grade == Grade::k_win;
    m_screen.m_contestantPanel->slideIn(seasonIsOver || showIsWon ? queued([this] { showSeasonSummary(k_celebration); })
                                                                  : queued(&EndSequence::continueAfterResult));
}

void EndSequence::continueAfterResult()
{
    if (m_screen.m_secondResult) {
        m_screen.m_result = std::exchange(m_screen.m_secondResult, std::nullopt);
        return finishGame(*m_screen.m_result);
    }
    m_running = false;
    // The shade closes the screen over all that stands on the stage, the celebration with the rest.
    m_screen.m_contestantPanel->placeBehind(m_screen.m_playerWindow);
    if (m_rain)
        m_rain->placeBehind(m_screen.m_playerWindow);
    m_screen.m_playerWindow->setFadeCallback(queued(&EndSequence::afterPlayerWindow));
    m_screen.m_playerWindow->darkenFully();
}

void EndSequence::afterPlayerWindow()
{
    getApplication().saveProfile();
    m_screen.dialogueBox()->setPlacement(DialogueBox::k_belowScreen);
    m_closing->after(500, [this] { m_screen.nextGamePhase(); });
}

void EndSequence::showSeasonSummary(EndOfShowPanel::Variant variant)
{
    m_toFile = false;
    m_screen.dialogueBox()->setVisible(false);
    const auto panel = m_screen.makeChild<EndOfShowPanel>(m_screen);
    panel->setProfile(getApplication().model().humanPlayer());
    panel->setDoneCallback(makeDelegate(*this, &EndSequence::onSeasonSummaryClosed));
    panel->prepare(variant);
    panel->present();
    // The show is over as the panel comes up; its bests are kept even if the game is closed before a choice.
    Profile& human = *getApplication().model().humanPlayer();
    human.updateBests();
    getApplication().saveProfile();
}

void EndSequence::onSeasonSummaryClosed(EndOfShowPanel::Choice choice)
{
    VLVOOnlineUserInterface& application = getApplication();
    Profile& human = *application.model().humanPlayer();
    if (show().strikesCount && human.isOut())
        human.showInProgress = false;
    application.saveProfile();

    if (choice == EndOfShowPanel::Choice::k_quit)
        return application.goToScreen(k_screenHub);
    if (isOneShow())
        return application.goToScreen(k_screenSummons);
    show().inProgress = true;
    application.goToScreen(application.model().resumeSingleShow());
}
