#include "game/pricing/plover/Game_PloverScreen.h"

#include "game/widgets/ContestantPanel.h"

namespace {

constexpr int k_closeView = 1;
constexpr FTiming k_approachTiming{800, EasingCurve::k_easeOut};
constexpr int k_cheerMs = 4000;

} // namespace

Game_PloverScreen::Game_PloverScreen()
{
    const ProductQuery query{.lowest = 400, .highest = 1500, .gameType = k_screenPlover, .count = k_ploverProducts};
    m_lots = fetchProducts(k_scriptPlover, k_lineItems, {query});
    m_window = placeProduct(m_lots.front(), *m_product);
    m_window->setVisible(false);
}

void Game_PloverScreen::startGame()
{
    setMood(k_moodIdle);
    say(m_welcomeLine, k_rules);
}

void Game_PloverScreen::runPhase(PloverPhase phase)
{
    switch (phase) {
    case k_rules: moveToView(k_closeView, nothing, k_approachTiming); return say(m_rulesLine, k_announce);
    case k_announce: m_window->setProduct(m_lots[current()]); return say(m_productLines[current()], k_present);
    case k_present:
        m_window->setVisible(true);
        setMood(k_moodClap);
        return presentProduct(m_window, k_ready);
    case k_ready: return awaitStart();
    case k_productWon: return winProduct();
    case k_bothWon: return winBonus();
    case k_timeUp: return runOutOfTime();
    }
}

void Game_PloverScreen::awaitStart()
{
    setMood(k_moodThink);
    m_bidPanel->setVisible(true);
    m_bid->setVisible(true);
    m_bid->setEnabled(true);
    remark(m_readyLine);
}

void Game_PloverScreen::onBidClicked(FButton&)
{
    if (!m_clock.isUp())
        m_running ? judgeBid() : startBidding();
}

void Game_PloverScreen::startBidding()
{
    addHint(m_dialHint, PopupSide::k_leftRising, m_dial->slot(0));
    addHint(m_bidHint, PopupSide::k_leftRising, *m_bid);
    remark(m_biddingText);
    m_bid->setCaption(m_bidCaption);
    m_dial->setEnabled(true);
    m_running = true;
}

void Game_PloverScreen::judgeBid()
{
    const PloverAnswer answer = answerPloverBid(m_dial->getValue(), m_lots[current()]->price);
    if (answer == PloverAnswer::k_exact) {
        stopBidding();
        return goTo(k_productWon);
    }
    lightLamp(answer);
    setAmount(L"{bid}", m_dial->getValue());
    remark(answer == PloverAnswer::k_higher ? m_higherLine : m_lowerLine);
}

void Game_PloverScreen::stopBidding()
{
    m_running = false;
    m_dial->setEnabled(false);
    m_bid->setEnabled(false);
    lightLamp({});
    clearPopups();
}

void Game_PloverScreen::lightLamp(std::optional<PloverAnswer> answer)
{
    m_higherLamp->setVisible(answer == PloverAnswer::k_higher);
    m_lowerLamp->setVisible(answer == PloverAnswer::k_lower);
}

void Game_PloverScreen::onUpdate(int elapsedMs)
{
    GameScreen::onUpdate(elapsedMs);
    if (!m_running || getApplication().isPaused())
        return;
    m_clock.advance(elapsedMs);
    m_hand->setRotation(m_clock.handAngle());
    if (m_clock.isUp())
        goTo(k_timeUp);
}

void Game_PloverScreen::winProduct()
{
    m_window->setVisible(false);
    // The product goes under its cover and the dial is set back for the next: the host says the price that was found.
    setAmount(L"{price}", ploverTarget(m_lots[current()]->price));
    m_wonMarks[current()]->setVisible(true);
    m_prizesWon.push_back(m_lots[current()]);
    setMood(k_moodWinSmall);
    playWinTicks();
    getApplication().crowd().raiseCrowdForDuration(k_cheerMs);
    m_contestantPanel->contestant().refreshFromProfile();
    m_bid->setCaption(m_startCaption);
    if (current() == k_ploverProducts)
        return say(m_productWonLine, k_bothWon);
    m_dial->setValue(0);
    say(m_productWonLine, k_announce);
}

void Game_PloverScreen::winBonus()
{
    say(m_bothWonLine);
    setMood(k_moodWinBig);
    m_cashWon.push_back(k_ploverBonus);
    getApplication().crowd().settleCrowd();
    win();
}

void Game_PloverScreen::runOutOfTime()
{
    stopBidding();
    setMood(k_moodLoseBig);
    // The host tells what the product that the tide took was worth.
    setAmount(L"{price}", ploverTarget(m_lots[current()]->price));
    remark(m_prizesWon.empty() ? m_timeUpLine : m_timeUpKeptLine);
    playApplause();
    lose(Grade::k_neutral);
}
