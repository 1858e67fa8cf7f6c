#include "game/rounds/granddial/GrandDial3DScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/rounds/granddial/GrandDialStageWidget.h"
#include "game/rounds/granddial/GrandDialStandings.h"
#include "game/widgets/ContestantPanel.h"

namespace {

using Next = GrandDialRules::Next;
using Stage = GrandDialRules::Stage;
using Verdict = GrandDialRules::Verdict;

constexpr int k_beatMs = 200;
constexpr int k_bonusPauseMs = 2000;
constexpr int k_computerThinksMs = 2500;
constexpr int k_counterHoldMs = 1500;
constexpr int k_endStepMs = 500;

Show& show()
{
    return getApplication().model().show();
}

const ProfileList& seatContestants()
{
    getApplication().model().setupGrandDialPlayers();
    gameLog.write(" contestants.size(): {}", show().grandDialPlayers.size());
    FDebug::check(!show().grandDialPlayers.empty(), "Nobody is at the wheel");
    return show().grandDialPlayers;
}

} // namespace

GrandDial3DScreen::GrandDial3DScreen()
    : m_rules(seatContestants()), m_standings(makeChild<GrandDialStandings>(*this, *m_contestantPanel))
{
    m_viewportScene3D->setPegSound(m_pegSound);
}

void GrandDial3DScreen::onPrime()
{
    GameScreen::onPrime();
    const std::array<FHandle<FWidget>, 3> pressed{m_grabArea, m_spinAgain, m_stay};
    for (const FHandle<FWidget>& widget : pressed)
        widget->setPointerCursor(getApplication().cursor(CursorType::k_hand));
    m_dialogueBox->setPlacementAtOnce(DialogueBox::k_docked);
    showTurn();
    m_steps->after(0, [this] {
        playMusic(m_wheelMusic);
        cheer();
        // Played alone, the wheel leads to no final.
        const std::span<const SpokenLine> welcomes(m_welcomeLines);
        m_dialogueBox->sayRandomLine(show().isSingleGame ? welcomes.first(1) : welcomes,
                                     queued([this] { say(m_rulesLine, &GrandDial3DScreen::startSpin); }));
    });
}

void GrandDial3DScreen::after(int delayMs, Step next)
{
    m_steps->after(delayMs, [this, next] { (this->*next)(); });
}

void GrandDial3DScreen::cheer()
{
    getApplication().crowd().raiseCrowdForDuration(5000);
}

bool GrandDial3DScreen::isLoneHumanTurn() const
{
    return isHumanTurn() && show().mode != ShowMode::k_multiplayer;
}

void GrandDial3DScreen::showTurn()
{
    const FHandle<Profile>& contestant = m_rules.current().profile;
    setPlayerPlaceholder(*contestant);
    m_contestantPanel->setContestant(contestant);
    m_contestantPanel->namePlate().setMarksVisible(contestant->isHuman() && show().strikesCount);
    m_standings->showWaiting(m_rules.waiting());
    m_standings->showLeaders(m_rules.leaders());
    m_standings->updateScoreBoard(m_rules.leadingScore());
    showTotal();
}

void GrandDial3DScreen::showTotal()
{
    m_totalLabel->setText(std::to_wstring(m_rules.current().score));
    m_totalBadge->setVisible(m_rules.current().score > 0);
}

// What a spin comes to

void GrandDial3DScreen::scoreSpin(int value)
{
    m_resultData.push_back(value);
    m_rules.addSpin(value);
    gameLog.write("m_screen->m_GDplayer[m_screen->m_current]->m_score: {}", m_rules.current().score);
    showTotal();
    if (m_rules.current().score == GrandDialRules::k_limit)
        cheer();

    if (m_rules.stage() == Stage::k_bonusSpin)
        after(k_bonusPauseMs, &GrandDial3DScreen::settleBonusSpin);
    else if (m_rules.current().score > GrandDialRules::k_limit)
        after(k_beatMs, &GrandDial3DScreen::judgeSpin);
    else
        commentOnTotal();
}

void GrandDial3DScreen::commentOnTotal()
{
    const GrandDialPlayer& player = m_rules.current();
    if (m_rules.isBehind()) {
        if (!player.done)
            setMood(k_moodClap);
    } else if (player.score != GrandDialRules::k_limit) {
        setMood(m_rules.isFirstTurn() ? k_moodClap : k_moodWinSmall);
    }
    const std::size_t index = player.score / 5 - 1;
    const auto& voice = m_rules.isBehind() ? m_trailingTotalVoices.at(index) : m_leadingTotalVoices.at(index);
    m_dialogueBox->sayLine({makeText(std::to_wstring(player.score) + L'.'), voice},
                           queued([this] { after(k_beatMs, &GrandDial3DScreen::settleSpin); }));
}

void GrandDial3DScreen::settleSpin()
{
    if (m_rules.current().score == GrandDialRules::k_limit && m_rules.isLastTurn() && m_rules.isHumanBeaten())
        return loseRound();

    const int prize = m_rules.collectPrize();
    pay(prize);
    switch (prize) {
    case GrandDialRules::k_hundredPrize: return say(m_hundredLine, &GrandDial3DScreen::judgeSpin);
    case GrandDialRules::k_smallBonus: return say(m_spinOffSmallBonusLine, &GrandDial3DScreen::judgeSpin);
    case GrandDialRules::k_greatBonus: return say(m_spinOffGreatBonusLine, &GrandDial3DScreen::judgeSpin);
    default: return judgeSpin();
    }
}

/// The wheel pays at once, so its money is kept even if the round is then lost.
void GrandDial3DScreen::pay(int prize)
{
    m_rules.current().profile->addWinnings(prize);
    if (prize == 0 || !isHumanTurn())
        return;
    const bool isBonus = prize > GrandDialRules::k_hundredPrize;
    m_payments.emplace_back(m_rules.current().profile, prize);
    setMood(isBonus ? k_moodWinBig : k_moodWinSmall);
    hidePrize();
    m_counterSteps->after(isBonus ? k_bonusPauseMs : 0, [this, prize] { showPrize(prize); });
}

void GrandDial3DScreen::showPrize(int prize)
{
    m_counterBoard->setVisible(true);
    showAmountCounter(prize, m_counterBoard->getCenter(), 1,
                      queued([this] { m_counterSteps->after(k_counterHoldMs, [this] { hidePrize(); }); }));
}

void GrandDial3DScreen::hidePrize()
{
    m_counterSteps->clear();
    m_counterBoard->setVisible(false);
    hideAmountCounter();
}

void GrandDial3DScreen::judgeSpin()
{
    switch (m_rules.judge()) {
    case Verdict::k_over: return goOver();
    case Verdict::k_out: return dropOut();
    case Verdict::k_mustSpinAgain: return say(m_mustSpinAgainLines, &GrandDial3DScreen::startSpin);
    case Verdict::k_mayChoose: cheer(); return offerSecondSpin();
    case Verdict::k_ties: cheer(); return say(m_tieLines, &GrandDial3DScreen::nextTurn);
    case Verdict::k_leads: cheer(); return m_rules.isHumanBeaten() ? loseRound() : takeLead();
    }
}

void GrandDial3DScreen::goOver()
{
    setMood(k_moodLoseSmall);
    say(m_overLines, isLoneHumanTurn() ? &GrandDial3DScreen::loseRound : &GrandDial3DScreen::nextTurn);
    playSound(m_overSound);
    playApplause();
}

void GrandDial3DScreen::dropOut()
{
    setMood(k_moodLoseSmall);
    playLoseSound();
    playApplause();
    getApplication().crowd().raiseCrowd({.durationMs = 1000, .level = 32});
    isLoneHumanTurn() ? loseRound() : say(m_outLines, &GrandDial3DScreen::nextTurn);
}

// The second spin

void GrandDial3DScreen::offerSecondSpin()
{
    if (!isHumanTurn()) {
        if (m_rules.wouldComputerStay(service<FRandom>()))
            return stay();
        m_rules.spinAgain();
        return after(k_computerThinksMs, &GrandDial3DScreen::startSpin);
    }
    m_dialogueBox->sayRandomLine(m_choiceLines, k_noWait);
    addPopup(m_spinAgainHint, PopupSide::k_rightRising, *m_spinAgain);
    addPopup(m_stayHint, PopupSide::k_rightHanging, *m_stay);
    setMood(k_moodThink);
    m_choosing = true;
    m_spinAgain->setVisible(true);
    m_stay->setVisible(true);
}

/// False when it was not open.
bool GrandDial3DScreen::closeChoice()
{
    if (!std::exchange(m_choosing, false))
        return false;
    setMood(k_moodIdle);
    clearPopups();
    m_spinAgain->setVisible(false);
    m_stay->setVisible(false);
    return true;
}

void GrandDial3DScreen::onSpinAgain(FButton&)
{
    if (!closeChoice())
        return;
    hushCrowd();
    m_rules.spinAgain();
    startSpin();
}

void GrandDial3DScreen::onStay(FButton&)
{
    if (closeChoice())
        stay();
}

void GrandDial3DScreen::stay()
{
    m_rules.stay() == Verdict::k_ties ? say(m_tieLines, &GrandDial3DScreen::nextTurn) : takeLead();
}

// From turn to turn

void GrandDial3DScreen::takeLead()
{
    if (m_rules.isLastTurn()) {
        showCurrentOnTop();
        return say(m_winnerLines, &GrandDial3DScreen::nextTurn);
    }
    if (m_rules.isHumanBeaten()) {
        showCurrentOnTop();
        return say(m_newLeaderLine, &GrandDial3DScreen::loseRound);
    }
    m_rules.leaders().empty() ? say(m_firstLeaderLines, &GrandDial3DScreen::nextTurn)
                              : say(m_newLeaderLine, &GrandDial3DScreen::nextTurn);
}

/// The one who has just spun stands in the panel with the score that nobody after can beat.
void GrandDial3DScreen::showCurrentOnTop()
{
    m_standings->showLeaders({});
    m_standings->updateScoreBoard(m_rules.current().score);
}

void GrandDial3DScreen::nextTurn()
{
    const Next next = m_rules.endTurn();
    if (next == Next::k_end)
        return winRound();
    showTurn();
    switch (next) {
    case Next::k_spinOffAtHundred:
        m_viewportScene3D->resetWheel();
        return say(m_spinOffAtHundredLine, &GrandDial3DScreen::startSpin);
    case Next::k_spinOff: return say(m_spinOffLine, &GrandDial3DScreen::startSpin);
    case Next::k_bonusSpin: return say(m_bonusLine, &GrandDial3DScreen::startBonusSpin);
    case Next::k_everyoneAgain: return say(m_everyoneAgainLine, &GrandDial3DScreen::startSpin);
    default:
        return m_rules.stage() == Stage::k_spinOff ? say(m_spinOffNextLine, &GrandDial3DScreen::startSpin)
                                                   : startSpin();
    }
}

void GrandDial3DScreen::startBonusSpin()
{
    m_viewportScene3D->resetWheel();
    after(k_bonusPauseMs, &GrandDial3DScreen::startSpin);
}

void GrandDial3DScreen::settleBonusSpin()
{
    const int prize = m_rules.collectPrize();
    pay(prize);
    const SpokenLine& line = prize == 0                              ? m_noBonusLine
                             : prize == GrandDialRules::k_smallBonus ? m_smallBonusLine
                                                                     : m_greatBonusLine;
    m_dialogueBox->sayLine(line, queued([this] { after(k_bonusPauseMs, &GrandDial3DScreen::nextTurn); }));
}

// The end

/// A computer never gets here: the round is lost as soon as no human can win it.
void GrandDial3DScreen::winRound()
{
    const FHandle<Profile>& winner = m_rules.leaders().front();
    cheer();
    getApplication().model().addFinalist(winner);
    setPlayerPlaceholder(*winner);
    m_dialogueBox->showText(m_wonText, k_noWait);
    endRound({m_rules.bonusPrize() > 0 ? Grade::k_win : Grade::k_neutral, true, winner});
}

void GrandDial3DScreen::loseRound()
{
    if (m_rules.isHumanBeaten())
        showCurrentOnTop();
    // A single show lost here ends on the end-of-show panel a second later, which would cut the line off half typed;
    // the panel tells the player itself.
    if (show().mode != ShowMode::k_oneShow)
        m_dialogueBox->showText(m_lostText, k_noWait);
    endRound({.player = getApplication().model().humanPlayer()});
}

void GrandDial3DScreen::endRound(const Outcome& outcome)
{
    // Among friends, each is paid for his own spins, but only the winner has a result.
    for (const auto& [player, prize] : m_payments)
        if (player == outcome.player)
            m_cashWon.push_back(prize);
    setResult(outcome);
    show().humanWonWheel = outcome.won;
    m_standings->showWaiting({});
    m_dialogueBox->setDoneHandler({});
    getApplication().sound().stopSpeech();

    const bool endsShow = !outcome.won && show().mode == ShowMode::k_oneShow;
    m_steps->after(k_endStepMs, [this, endsShow] { m_contestantPanel->setVisible(!endsShow); })
        .then(k_endStepMs, [this] { queueFinishGame(); });
}

void GrandDial3DScreen::onWheelResult()
{
    m_standings->showLeaders({});
    m_totalBadge->setVisible(false);
    hidePrize();
    m_contestantPanel->namePlate().setMarksVisible(show().strikesCount);
}
