#include "framework/core/FString.h"
#include "game/model/GameLog.h"
#include "game/rounds/bidding/BiddersBenchScreen.h"

namespace {

/// A winning bid that is no further under the price gets the better grade.
constexpr int k_closeBid = 50;
constexpr int k_musicFadeMs = 1000;
constexpr int k_moodDelayMs = 1500;
constexpr int k_counterDelayMs = 2000;
constexpr int k_moodMs = 3000;
constexpr int k_blinkCount = 10;
constexpr int k_blinkMs = 250;

} // namespace

void BiddersBenchScreen::evaluateBids()
{
    m_bench.setMoods(k_moodAnticipation);
    const std::optional<std::size_t> winner = m_bidding.winner();
    if (!winner)
        return callForRebid();
    m_winner = *winner;
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
    m_bidding.difference(m_winner) == 0 ? onExactBid() : announcePrice();
    if (m_show.mode == ShowMode::k_multiplayer)
        rankBids();
}

void BiddersBenchScreen::callForRebid()
{
    playLoseChimes();
    m_bidding.startRebid();
    for (std::size_t bidder = 0; bidder < m_bench.size(); ++bidder)
        showBid(bidder, 0, 0);
    getApplication().setPlaceholder(L"{lowestBid}", formatAmount(m_bidding.limit()));
    m_dialogueBox->sayLine(m_allOverLine, queued([this] {
                               m_bench.setMoods(k_moodIdle);
                               nextBid();
                           }));
}

void BiddersBenchScreen::onExactBid()
{
    getApplication().crowd().settleCrowd();
    playSound(m_exactBidFanfare);
    m_dialogueBox->sayLine(m_exactBidLine, queued(&BiddersBenchScreen::announcePrice));
}

void BiddersBenchScreen::announcePrice()
{
    m_dialogueBox->sayRandomLine(m_priceLines, queued(&BiddersBenchScreen::revealPrice));
    m_steps->after(k_moodDelayMs, [this] { setResultMoods(); }).then(k_counterDelayMs - k_moodDelayMs, [this] {
        showPriceCounter();
    });
}

void BiddersBenchScreen::showPriceCounter()
{
    m_motions.fadeIn(m_priceBoard, {200});
    showAmountCounter(m_bidding.price(), m_priceBoard->getCenter(), 0.7f);
}

void BiddersBenchScreen::setResultMoods()
{
    for (std::size_t bidder = 0; bidder < m_bench.size(); ++bidder)
        m_bench[bidder].setMood(bidder == m_winner ? k_moodWinSmall : k_moodLoseSmall, k_moodMs, k_moodIdle);
}

void BiddersBenchScreen::revealPrice()
{
    getApplication().crowd().settleCrowd();
    getApplication().setPlaceholder(L"{price}", formatAmount(m_bidding.price()));
    m_dialogueBox->showText(m_priceText, queued(&BiddersBenchScreen::announceWinner));
    m_winnerLights[m_bench.seatOf(m_winner)]->setVisible(true);
    blinkWinnerBid();
}

void BiddersBenchScreen::blinkWinnerBid()
{
    for (int change = 0; change < 2 * k_blinkCount; ++change) {
        m_blinks->then(change == 0 ? 0 : k_blinkMs, [=, this] {
            playSound(m_bidSound);
            showBid(m_winner, m_bidding.bids()[m_winner], change % 2 == 0 ? 0 : k_bidDigits);
        });
    }
}

void BiddersBenchScreen::announceWinner()
{
    const Profile& winner = *m_bench.profile(m_winner);
    setPlayerPlaceholder(winner);
    if (winner.isHuman())
        m_dialogueBox->sayRandomLine(m_humanWinsLines, queued(&BiddersBenchScreen::finishRound));
    else
        m_dialogueBox->sayLine(m_computerWinsLine, queued(&BiddersBenchScreen::finishRound));
}

void BiddersBenchScreen::rankBids()
{
    int place = 0;
    for (const std::size_t bidder : m_bidding.rankBids()) {
        m_show.biddingRanking.push_back(m_bench.profile(bidder));
        gameLog.write("{}: {}", place++, FString::toUtf8(m_bench.profile(bidder)->getName()));
    }
}

void BiddersBenchScreen::finishRound()
{
    m_dialogueBox->setDoneHandler({});
    m_steps->clear();
    m_blinks->clear();
    hideAmountCounter();
    m_priceBoard->setVisible(false);
    m_motions.moveTo(m_prizeFrame, {0, -m_prizeFrame->getHeight()}, {500, EasingCurve::k_easeIn});
    showBid(m_winner, m_bidding.bids()[m_winner]);

    const FHandle<Profile>& winner = m_bench.profile(m_winner);
    m_show.firstBidder = m_winner;
    m_show.humanWonBidding = winner->isHuman();
    m_show.activePlayer = winner->isHuman() ? winner : getApplication().model().humanPlayer();
    if (!winner->isHuman())
        return endGame({.player = m_show.activePlayer});

    const bool isMultiplayer = m_show.mode == ShowMode::k_multiplayer;
    const bool isExact = m_bidding.difference(m_winner) == 0;
    const bool isClose = m_bidding.difference(m_winner) <= k_closeBid;
    getApplication().crowd().settleCrowd();
    m_prizesWon.push_back(m_prize);
    if (isExact)
        m_cashWon.push_back(Bidding::k_exactBidBonus);
    m_resultData.push_back(isMultiplayer ? isExact : isClose);
    endGame({.grade = isMultiplayer || isClose ? Grade::k_win : Grade::k_neutral, .won = true, .player = winner});
}
