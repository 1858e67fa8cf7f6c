#include "game/rounds/results/ResultsScreen.h"

#include "game/model/GameLog.h"
#include "game/screen/Information.h"
#include "game/widgets/ContestantNames.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/PlayerWindow.h"

namespace {

constexpr int k_openingMs = 2500;
constexpr int k_beatMs = 1000;
constexpr int k_tickMs = 100;
constexpr int k_bannerHoldMs = 2400;
constexpr FTiming k_bannerExit{2000, EasingCurve::k_easeIn};
constexpr int k_celebrationMs = 3000;
constexpr int k_highlightMs = 2000;

std::vector<int> winningsOf(const ProfileList& contestants)
{
    std::vector<int> amounts;
    for (const FHandle<Profile>& contestant : contestants)
        amounts.push_back(contestant->showWinnings());
    return amounts;
}

} // namespace

ResultsScreen::ResultsScreen() : m_count(winningsOf(m_show.contestants))
{
    m_crowdStage->setFrontStage(*m_frontStage);
    for (std::size_t row = 0; row < m_bench.size(); ++row)
        m_bench[row].namePlate().setAmountVisible(false);
    m_glowFade->setCompletionListener(makeCallbackDelegate(*this, [this] { glowNameTag(); }));
}

void ResultsScreen::onPrime()
{
    GameScreen::onPrime();
    m_contestantPanel->setVisible(false);
    m_dialogueBox->setPlacementAtOnce(DialogueBox::k_docked);
    m_dialogueBox->showText(openingText(), k_noWait);
    playMusic(m_standingsMusic);
    getApplication().crowd().raiseCrowd({.durationMs = 1, .level = 1, .levelAfter = 1});
    m_steps->after(k_openingMs, [this] {
        m_show.showsInterimResults ? popBanner(m_interimBanner, [this] { popNameTags(); }) : popNameTags();
    });
}

/// Two players both go to the final, so only with more does the leader go on alone.
const FText& ResultsScreen::openingText() const
{
    if (!m_show.showsInterimResults)
        return m_finalText;
    return m_show.playerCount == 2 ? m_interimDuelText : m_interimText;
}

void ResultsScreen::popBanner(const FHandle<FWidgetContainer>& banner, Timeline::Action then)
{
    banner->setPivot(banner->getRect().center() - banner->getPosition());
    banner->setVisible(true);
    auto& pop = m_motions.make<FPopEffect>();
    pop.setContainerTarget(banner);
    pop.setStageUnit(2);
    pop.snapTo(0.1f);
    pop.start();
    m_bannerSteps
        ->after(k_bannerHoldMs,
                [=, this] {
                    m_motions.moveTo(banner, {banner->getLeft(), -banner->getHeight()}, k_bannerExit);
                })
        .then(k_bannerExit.ms, std::move(then));
}

void ResultsScreen::popNameTags()
{
    for (std::size_t row = 0; row < m_bench.size(); ++row)
        m_steps->then(row == 0 ? 0 : k_beatMs, [=, this] { m_bench.popNameTag(row, true); });
    m_steps->then(k_beatMs, [this] { startCount(); });
}

void ResultsScreen::startCount()
{
    for (std::size_t row = 0; row < m_bench.size(); ++row) {
        m_bench[row].namePlate().setAmount(0);
        m_bench[row].namePlate().setAmountVisible(true);
    }
    announcePlacesAndGoOn(k_beatMs);
}

void ResultsScreen::countTick()
{
    playSound(m_countSound);
    m_count.tick();
    for (std::size_t row = 0; row < m_bench.size(); ++row)
        m_bench[row].namePlate().setAmount(m_count.shownAmount(row));
    announcePlacesAndGoOn(k_tickMs);
}

/// Of several who finish together, the host names the best.
void ResultsScreen::announcePlacesAndGoOn(int pauseMs)
{
    const auto goOn = [=, this] { m_steps->after(pauseMs, [this] { countTick(); }); };
    const std::vector<StandingsCount::Finish> finishers = m_count.takeFinishers();
    if (finishers.empty())
        return goOn();

    for (const auto& [row, place] : finishers) {
        const FHandle<FImage>& picture = m_placePictures[m_bench.seatOf(row)];
        picture->setImage(m_placeImages[place]);
        m_motions.fadeIn(picture, {200});
    }
    const auto [row, place] = finishers.back();
    setPlayerPlaceholder(*m_bench.profile(row));
    if (m_count.isDone())
        return celebrate(row);
    m_dialogueBox->sayLine(m_placeLines[place], queued(goOn), {.closeDelayMs = 0});
}

void ResultsScreen::celebrate(std::size_t winner)
{
    gameLog.write("PREMIERE PLACE !!!");
    m_winner = winner;
    getApplication().crowd().settleCrowd();
    m_dialogueBox->sayLine(m_placeLines[0], k_noWait);
    m_bench[winner].setMood(k_moodWinBig, k_celebrationMs, k_moodIdle);
    m_steps->after(k_beatMs, [this] { showWinner(); });
    if (m_show.showsInterimResults)
        return;
    m_winnerName->setText(nameOnTag(m_characterNames, *m_bench.profile(winner)));
    popBanner(m_finalBanner, [this] { closingLine(); });
}

void ResultsScreen::showWinner()
{
    constexpr int k_dimmest = 25;
    m_winnerHighlight->setCenter(m_placePictures[m_bench.seatOf(m_winner)]->getCenter());
    m_winnerHighlight->setVisible(true);
    m_motions.make<FFlashEffect>(m_winnerHighlight)
        .flash(k_dimmest, {.periodMs = k_highlightMs, .durationMs = k_highlightMs + k_beatMs});
    if (m_show.showsInterimResults)
        m_steps->after(k_highlightMs, [this] { endInterim(); });
}

void ResultsScreen::glowNameTag()
{
    constexpr FTiming k_swell{900, EasingCurve::k_easeIn};
    switch (m_glowStep++) {
    case 0:
        m_winnerHighlight->setAlpha(0);
        m_winnerHighlight->setVisible(true);
        m_winnerHighlight->bringToFront();
        return m_glowFade->fadeTo(255, k_swell);
    case 1: return m_glowFade->fadeTo(0, k_swell);
    case 2: return m_winnerHighlight->setVisible(false);
    default: gameLog.write("Error in void ResultsScreen::glowNameTag()");
    }
}

/// The leader goes straight to the final.
void ResultsScreen::endInterim()
{
    m_nameTags->setVisible(false);
    m_playerWindow->setMode(PlayerWindow::Mode::k_darken);
    m_playerWindow->setFadeCallback({});
    m_playerWindow->start();
    m_contestantPanel->setContestant(m_bench.profile(m_winner));
    m_contestantPanel->show();
    m_contestantPanel->bringToFront();
    m_dialogueBox->bringToFront();
    setMood(k_moodClap);
    m_information->showMessage({.kind = InformationKind::k_twoLines, .onEnd = queued(&GameScreen::nextGamePhase)});
}

void ResultsScreen::closingLine()
{
    m_dialogueBox->sayRandomLine(m_closingLines, k_noWait);
    m_buttonPanel->setVisible(true);
}

void ResultsScreen::repeatClosingLine()
{
    m_steps->after(k_beatMs, [this] { closingLine(); });
}

void ResultsScreen::continueShow(FButton&)
{
    m_show.inProgress = false;
    m_buttonPanel->setVisible(false);
    getApplication().goToScreen(getApplication().model().continueMultiShow());
}

void ResultsScreen::quitToHub(FButton&)
{
    m_buttonPanel->setVisible(false);
    m_dialogueBox->sayLine(m_goodbyeLine, queued([] { getApplication().goToScreen(k_screenHub); }));
}
