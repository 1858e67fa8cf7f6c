// The second half of the final: the true values, the differences and the outcome.

#include "game/rounds/final/FinalFaceoffScreen.h"
#include "game/rounds/final/FinaleStageWidget.h"
#include "game/widgets/ContestantWidget.h"
#include "game/widgets/Timeline.h"

using enum FinaleStageWidget::Padding;

namespace {

constexpr int k_suspenseMs = 2500;
/// Typed in time to be read before the value takes its place.
constexpr LineOptions k_suspenseLine{.wait = false, .durationMs = 1000, .skippable = false};
constexpr int k_bannerBlinks = 7;
constexpr int k_bannerOnMs = 800;
constexpr int k_bannerOffMs = 400;
constexpr int k_endTicks = 20;
constexpr int k_endTickGapMs = 200;

} // namespace

void FinalFaceoffScreen::startReveal()
{
    playMusic(m_suspenseMusic);
    recallBid(1);
}

void FinalFaceoffScreen::recallBid(std::size_t index)
{
    turnTo(index);
    getApplication().setPlaceholder(L"{bid}", formatAmount(active().bid->amount));
    m_dialogueBox->sayLine(m_valueLine, k_suspenseLine);
    react(k_moodAnticipation, 5000);
    wait(k_suspenseMs, &FinalFaceoffScreen::showPackagePrice);
}

void FinalFaceoffScreen::showPackagePrice()
{
    const int value = active().bid->value;
    showAmount(value, queued([this] { wait(800, &FinalFaceoffScreen::announceDifference); }));
    m_stage->setStandNumber(value, active().stand(), k_zeros);
    playWinSound();
}

void FinalFaceoffScreen::announceDifference()
{
    const FinalBid& bid = *active().bid;
    if (bid.isOver()) {
        m_dialogueBox->showText(m_overText, queued(&FinalFaceoffScreen::showDifference));
        return react(k_moodLoseSmall, 2000);
    }
    getApplication().setPlaceholder(L"{difference}", formatAmount(bid.difference(), Currency::k_omitted));
    say(bid.difference() == 0 ? m_exactLine : m_differenceLine, &FinalFaceoffScreen::showDifference);
    react(k_moodWinSmall, 3000);
}

void FinalFaceoffScreen::showDifference()
{
    if (const FinalBid& bid = *active().bid; bid.isOver()) {
        playLoseSound();
        playApplause();
        m_overStamps[m_activeIndex]->setVisible(true);
        m_stage->clearStand(active().stand());
    } else {
        playWinSound();
        showFigure(m_differenceCaption, bid.difference());
        m_stage->setStandNumber(bid.difference(), active().stand(), k_blanks);
    }
    wait(2000, &FinalFaceoffScreen::afterDifference);
}

void FinalFaceoffScreen::afterDifference()
{
    if (m_activeIndex == 1)
        return recallBid(0);
    m_nameTagLayer->setVisible(false);
    wait(200, &FinalFaceoffScreen::endFinal);
}

void FinalFaceoffScreen::react(Mood mood, int ms)
{
    ContestantWidget::setCrowdLevelForMood(mood);
    active().widget->setMood(mood, ms, k_moodIdle, ContestantWidget::k_crowdStays);
}

void FinalFaceoffScreen::endFinal()
{
    const FinalVerdict verdict = computeResult({*m_contestants[0].bid, *m_contestants[1].bid});
    m_stage->showWholeStage();
    m_dialogueBox->setDoneHandler({});
    fileOutcome(verdict);
    announceOutcome(verdict);
    if (verdict.bothPackages)
        return blinkBanner();
    queueFinishGame();
    getApplication().sound().playRepeatedEffect(k_endTicks, k_endTickGapMs);
}

/// Only people have results: each one who wins, or else the first who has lost.
void FinalFaceoffScreen::fileOutcome(const FinalVerdict& verdict)
{
    for (const FinalFaceoffContestant& finalist : m_contestants)
        if (verdict.wins[finalist.index] && finalist.profile->isHuman())
            fileWin(finalist, verdict.bothPackages);
    if (result())
        return;
    m_resultData = {0};
    setResult({.player = m_contestants[m_contestants[0].profile->isHuman() ? 0 : 1].profile});
}

void FinalFaceoffScreen::fileWin(const FinalFaceoffContestant& winner, bool bothPackages)
{
    m_prizesWon =
        bothPackages ? ProductList{packageLeader(0), packageLeader(1)} : ProductList{packageLeader(winner.package)};
    m_resultData = {winner.bid->isClose()};
    if (!result())
        return setResult({Grade::k_win, true, winner.profile});

    // A tie: all else is the same for both.
    GameResult second = *result();
    second.player = winner.profile;
    second.prizes = m_prizesWon;
    queueSecondResult(std::move(second));
}

void FinalFaceoffScreen::announceOutcome(const FinalVerdict& verdict)
{
    const bool bothAreOver = !verdict.wins[0] && !verdict.wins[1];
    for (const FinalFaceoffContestant& finalist : m_contestants) {
        if (verdict.wins[finalist.index])
            finalist.widget->setMood(k_moodWinBig, 6000, k_moodIdle);
        else if (bothAreOver)
            finalist.widget->setMood(k_moodLoseBig, 6000, k_moodIdle);
        else
            finalist.widget->setMood(k_moodLoseSmall, 3000, k_moodIdle);
    }
    if (bothAreOver)
        playApplause();

    if (!result()->won)
        m_dialogueBox->sayLine(m_lostLine);
    else if (!verdict.isTie())
        m_dialogueBox->sayLine(verdict.bothPackages ? m_wonBothLine : m_wonLine);
    else if (verdict.bothPackages)
        m_dialogueBox->sayLine(m_tiedForBothLine);
    else
        m_dialogueBox->showText(m_tiedText, {.skippable = false});
}

/// The music plays on under the fanfare, as it does under the ticks of a single package: the banner outlasts the
/// fanfare by some seconds, and without it they would pass in silence.
void FinalFaceoffScreen::blinkBanner()
{
    playSound(m_bothPackagesSound);
    m_steps->clear();
    // Each flash is followed by a beat without the banner, the last one too.
    for (int blink = 0; blink < k_bannerBlinks; ++blink) {
        m_steps->then(blink == 0 ? 0 : k_bannerOffMs, [this] { m_bothPackagesBanner->setVisible(true); });
        m_steps->then(k_bannerOnMs, [this] { m_bothPackagesBanner->setVisible(false); });
    }
    m_steps->then(k_bannerOffMs, [this] { queueFinishGame(); });
}
