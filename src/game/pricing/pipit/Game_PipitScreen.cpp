#include "game/pricing/pipit/Game_PipitScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"

namespace {

enum View { k_setView, k_climbFoot, k_climbTop, k_towerView, k_farTowerView };

constexpr int k_thirdMark = 2;
constexpr int k_topMark = PipitScale::k_marks - 1;
constexpr Crowd::Raise k_welcomeCheer{.durationMs = 10'000, .level = 48, .levelAfter = 16};
constexpr FTiming k_panelTiming{1000};
constexpr FTiming k_firstClimb{4000};
constexpr FTiming k_climbToTop{40'000};
constexpr int k_musicFadeMs = 10;
constexpr int k_revealDelayMs = 2000;

} // namespace

Game_PipitScreen::Game_PipitScreen()
{
    lightArcade(m_lightRig);
    m_productWidget = placeProduct(m_prizeProduct, *m_productSpot);
    m_productWidget->showProduct();
    m_windowMove->setTarget(m_window);
    showScale(m_scale);
}

PipitScale Game_PipitScreen::dealScale()
{
    fetchPrize(k_scriptPrize4, {.lowest = 3000, .highest = 9999, .gameType = k_screenPipit});
    return dealPipitScale(price(), service<FRandom>());
}

int Game_PipitScreen::price() const
{
    return static_cast<int>(m_prizeProduct->price);
}

/// The marks, and the arrow at the price: its middle stands 1.08 pixels a dollar above the middle of the lowest mark.
void Game_PipitScreen::showScale(const PipitScale& scale)
{
    m_scale = scale;
    for (int mark = 0; mark < PipitScale::k_marks; ++mark)
        m_marks.at(mark)->setText(formatAmount(scale.mark(mark), Currency::k_omitted));
    const int top = m_marks[0]->getCenter().y - m_priceArrow->getHeight() / 2 - scale.pixelsAbove(price());
    m_priceArrow->setPosition({m_priceArrow->getLeft(), top});
    m_priceLabel->setPosition({m_priceArrow->getLeft(), top});
    const FPointF ratio = getScale();
    gameLog.write("RATIO: {} {}", ratio.x, ratio.y);
}

FPoint Game_PipitScreen::markTop(int mark) const
{
    return {m_window->getLeft(), m_marks.at(mark)->getTop()};
}

int Game_PipitScreen::arrowY() const
{
    return m_priceArrow->getTop() + m_priceArrow->getHeight() / 2;
}

PipitBand Game_PipitScreen::band() const
{
    return PipitBand::ofWindow(m_window->getTop(), m_window->getHeight());
}

void Game_PipitScreen::startGame()
{
    setMood(k_moodIdle);
    getApplication().crowd().raiseCrowd(k_welcomeCheer);
    say(m_welcomeLine, &Game_PipitScreen::sayRules);
}

void Game_PipitScreen::sayRules()
{
    say(m_rulesLine, [this] { moveToView(k_setView, &Game_PipitScreen::lowerProduct); });
}

/// The product comes down from the flies while the host speaks; it is shown once both are done.
void Game_PipitScreen::lowerProduct()
{
    const Step both = afterAll(2, &Game_PipitScreen::presentPrize);
    say(m_lookLine, both);
    slide(m_productPanel, m_panelHome + FPoint{0, m_productPanel->getHeight()}, k_panelTiming, both);
    playSound(m_slideSound);
}

void Game_PipitScreen::presentPrize()
{
    setMood(k_moodClap);
    presentProduct(m_productWidget, &Game_PipitScreen::offerStart);
}

void Game_PipitScreen::offerStart()
{
    setMood(k_moodIdle);
    clearPopups();
    addHint(m_startHint, PopupSide::k_leftRising, *m_hintAnchor);
    remark(m_readyLine);
    m_start->setVisible(true);
    m_startOffered = true;
}

/// Left mid-climb: the window stops where it is and neither button answers.
void Game_PipitScreen::resetInputState()
{
    m_climbing = false;
    m_startOffered = false;
    m_windowMove->clearCompletionListeners();
    m_windowMove->stop();
    Game_PipitScreenBinding::resetInputState();
}

void Game_PipitScreen::onStartPressed(FButton&)
{
    if (!std::exchange(m_startOffered, false))
        return;
    m_start->setVisible(false);
    setMood(k_moodThinkHard);
    getApplication().sound().pauseProductSound();
    clearPopups();
    slide(m_productPanel, m_panelHome, k_panelTiming, &Game_PipitScreen::sayClimb);
    playSound(m_slideSound);
}

void Game_PipitScreen::sayClimb()
{
    say(m_climbLine, [this] { moveToView(k_climbFoot, &Game_PipitScreen::climbToThirdMark); });
}

void Game_PipitScreen::climbToThirdMark()
{
    playMusic(m_riseMusic);
    addHint(m_stopHint, PopupSide::k_rightRising, *m_stopHintAnchor);
    m_stop->setVisible(true);
    m_climbing = true;
    m_windowMove->setCompletionListener(then(&Game_PipitScreen::climbToTop));
    m_windowMove->moveTo(markTop(k_thirdMark), k_firstClimb);
}

/// The camera rises with the window, so that it stands still on the screen.
void Game_PipitScreen::climbToTop()
{
    if (!m_climbing)
        return;
    moveToView(k_climbTop, &Game_PipitScreen::onTimeOver, k_climbToTop);
    m_windowMove->clearCompletionListeners();
    m_windowMove->moveTo(markTop(k_topMark), k_climbToTop);
}

void Game_PipitScreen::onStopPressed(FButton&)
{
    if (!m_climbing)
        return;
    setMood(k_moodAnticipation);
    halt(m_stoppedLine);
}

/// The camera has reached the top. So has the window, which is judged there.
void Game_PipitScreen::onTimeOver()
{
    if (!m_climbing)
        return;
    halt(m_timeOverLine);
    m_window->setPosition(markTop(k_topMark));
}

void Game_PipitScreen::halt(const SpokenLine& line)
{
    m_climbing = false;
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
    clearPopups();
    m_stop->setVisible(false);
    m_windowMove->clearCompletionListeners();
    m_windowMove->stop();
    holdView();
    say(line, &Game_PipitScreen::revealPrice);
}

void Game_PipitScreen::revealPrice()
{
    m_priceLabel->setText(formatAmount(price()));
    wait(k_revealDelayMs, &Game_PipitScreen::judge);
}

void Game_PipitScreen::judge()
{
    gameLog.write("arrowY: {}", arrowY());
    m_won = band().catches(arrowY());
    setAmount(L"{itemPrice}", price());
    // Told while the camera takes its second to the verdict: written out fast enough to stand, after, as long as a
    // finished line does.
    remark(m_judgingText, k_viewTiming.ms - LineOptions{}.closeDelayMs);
    // A window still below the third mark stands too low for the nearer view to hold it and the top mark above the box.
    const bool low = m_window->getTop() > markTop(k_thirdMark).y;
    moveToView(low ? k_farTowerView : k_towerView, &Game_PipitScreen::giveVerdict);
}

/// The result is filed at once, and the game ends with the host's line, while the arrow is seen against the window.
void Game_PipitScreen::giveVerdict()
{
    m_priceArrow->setVisible(true);
    m_priceLabel->setVisible(true);
    // The host's line is all the cue there is, but for the contestant's face.
    if (m_won) {
        setMood(k_moodWinBig);
        filePrizeWon();
        return say(m_wonLine, &Game_PipitScreen::queueFinishGame);
    }
    setMood(k_moodLoseBig);
    setResult({.grade = Grade::k_loss, .won = false});
    say(m_lostLine, &Game_PipitScreen::queueFinishGame);
}
