#include "game/rounds/bidding/BiddersBenchScreen.h"

#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/rounds/bidding/ComputerBid.h"
#include "game/screen/ProductWidget.h"
#include "game/widgets/AutoFontLabel.h"
#include "game/widgets/ContestantNames.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/DigitDisplay.h"
#include "game/widgets/PlayerWindow.h"

#include <fmt/xchar.h>

namespace {

constexpr float k_cheapestPrize = 200;
constexpr int k_musicFadeMs = 10'000;
constexpr FTiming k_prizeMove{500, EasingCurve::k_easeOut};
/// The prize hangs this much larger while it is described.
constexpr float k_prizeCloseUp = 1.35f;
constexpr int k_digitMs = 200;

ProductRef chooseProduct()
{
    ProductDatabase& products = getApplication().model().products();
    const ProductList scripted = products.productScript(k_scriptBiddersBench, k_linePrizes);
    // At a lower price a rebid could run out of bids.
    const bool willDo = !scripted.empty() && scripted.front()->roundedPrice() >= static_cast<int>(Show::k_seats);
    return willDo ? scripted.front() : products.pickRandomProduct(k_cheapestPrize);
}

} // namespace

BiddersBenchScreen::BiddersBenchScreen()
    : m_prize(chooseProduct()),
      m_bidding(m_prize->roundedPrice(), m_show.contestants.size(),
                m_show.mode == ShowMode::k_season ? 0 : m_show.firstBidder,
                m_show.mode == ShowMode::k_multiplayer ? Bidding::k_otherWayRound : Bidding::k_sameOrder),
      m_prizeWidget(makeProductWidget(m_prize)),
      m_bidInput(m_bidPanel->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(m_inputSlots)))
{
    m_prizeWidget->setRect(m_prizeSpot->getRect());
    m_prizeFrame->addChild(m_prizeWidget);
    m_prizeFrame->setPivot({m_prizeSpot->getCenter().x, 0});
    m_prizeFrame->setScale(k_prizeCloseUp);
    m_prizeFrame->setY(-m_prizeFrame->getHeight());

    // A desk that nobody sits at shows neither a display nor a blank name.
    for (const FHandle<FImage>& face : m_deskFaces)
        face->setVisible(false);
    for (std::size_t bidder = 0; bidder < m_bench.size(); ++bidder)
        nameDesk(m_bench.seatOf(bidder), *m_bench.profile(bidder));
    m_crowdStage->setFrontStage(*m_frontStage);

    // Friends bid in the order that they sit in.
    if (m_show.mode == ShowMode::k_multiplayer)
        for (std::size_t bidder = 0; bidder < m_bench.size(); ++bidder)
            gameLog.write("Multiplayer #{} is Player{}", bidder, bidder);
}

void BiddersBenchScreen::nameDesk(std::size_t seat, const Profile& profile)
{
    const auto label = m_deskNames->makeChild<AutoFontLabel>();
    label->setRect(m_nameSpots[seat]->getRect());
    label->setFonts({m_plateNameFonts.begin(), m_plateNameFonts.end()}, label->getSize());
    label->setColor(m_plateName->getTextColor());
    label->centerText();
    label->setText(nameOnTag(m_characterNames, profile));
    m_deskFaces[seat]->setVisible(true);
    m_humanMarks[seat]->setVisible(profile.isHuman());
}

void BiddersBenchScreen::onPrime()
{
    GameScreen::onPrime();
    m_contestantPanel->setVisible(false);
    startAmbience();
    m_playerWindow->setMode(PlayerWindow::Mode::k_clear);
    m_playerWindow->setFadeCallback(queued(&BiddersBenchScreen::beginIntro));
    m_playerWindow->start();
}

/// The call-down's music fades under the crowd.
void BiddersBenchScreen::startAmbience()
{
    getApplication().crowd().raiseCrowd({.durationMs = k_musicFadeMs, .level = 32, .levelAfter = 16});
    playMusic(m_callDownMusic);
    getApplication().sound().fadeOutMusic(k_musicFadeMs);
}

void BiddersBenchScreen::onPointerDown(const FPointerEvent& event)
{
    GameScreen::onPointerDown(event);
    if (m_helpPopup && !getApplication().isPaused()) {
        std::exchange(m_helpPopup, nullptr)->hide();
        introduceContestants();
    }
}

/// The bid input hums when the pointer comes onto its rectangle, also where a picture of the panel lies over it; not
/// in a pause.
void BiddersBenchScreen::onPointerMove(const FPointerEvent& event)
{
    GameScreen::onPointerMove(event);
    if (getApplication().isPaused() || !m_awaitsHuman)
        return;
    const bool inside = m_bidInput->getRect().contains(m_bidPanel->mapFromAncestor(event.position));
    if (inside && !m_overBidInput)
        playSound(m_hoverSound);
    m_overBidInput = inside;
}

// Before the bids

void BiddersBenchScreen::beginIntro()
{
    m_playerWindow->setMode(PlayerWindow::Mode::k_none);
    m_dialogueBox->setPlacement(DialogueBox::k_docked);
    setOpeningDoneHandler(queued(&BiddersBenchScreen::showHelpOrIntroduce));
    stepOpening();
}

/// The opening explains the rules; this advice is for a player who has had one go.
void BiddersBenchScreen::showHelpOrIntroduce()
{
    Profile& player = *getApplication().model().humanPlayer();
    if (player.statistics(k_screenBiddersBench).playCount() == 0 || std::exchange(player.hasSeenBiddingHelp, true))
        return introduceContestants();
    m_helpPopup = makeChild<MessagePopup>(*this, m_biddingHelp, PopupSide::k_rightRising, *m_helpSpot);
    m_helpPopup->show();
}

void BiddersBenchScreen::introduceContestants()
{
    getApplication().crowd().raiseCrowd({.durationMs = 5000, .level = 40, .levelAfter = 16});
    const FCallback next =
        queued([this] { m_dialogueBox->sayRandomLine(m_prizeLines, queued(&BiddersBenchScreen::presentPrize)); });
    if (m_show.mode == ShowMode::k_multiplayer)
        m_dialogueBox->sayLine(m_friendsWelcomeLine, next);
    else if (m_show.biddingRound > 0)
        m_dialogueBox->sayRandomLine(m_anotherTryLines, next);
    else
        m_dialogueBox->sayLine(m_welcomeLine, next);
}

void BiddersBenchScreen::presentPrize()
{
    m_dialogueBox->setDoneHandler({});
    m_motions.moveTo(m_prizeFrame, {}, k_prizeMove);
    m_bench.setMoods(k_moodClap);
    showProduct(m_prizeWidget);
}

void BiddersBenchScreen::onProductShown()
{
    m_bench.setMoods(k_moodIdle);
    // They hold the count of which prizes have been seen.
    getApplication().saveParams();
    getApplication().crowd().setMurmurRange(24, 36);
    m_motions.zoom(m_prizeFrame, k_prizeCloseUp, 1, k_prizeMove);
    playMusic(m_biddingMusic);
    m_dialogueBox->sayRandomLine(m_openingLines, queued(&BiddersBenchScreen::nextBid));
}

// The turns

void BiddersBenchScreen::nextBid()
{
    gameLog.write("BiddersBenchScreen::nextBid");
    m_dialogueBox->setDoneHandler({});
    if (m_bidding.isComplete())
        return evaluateBids();

    const std::size_t bidder = m_bidding.bidder();
    m_bench.popNameTag(bidder, true);
    m_bench[bidder].setMood(k_moodThink);
    setPlayerPlaceholder(*m_bench.profile(bidder));
    if (m_bench.profile(bidder)->isHuman())
        showBidInput();
    else
        m_dialogueBox->showText(service<FRandom>().pick(m_computerTurnTexts),
                                queued(&BiddersBenchScreen::showComputerBid));
}

void BiddersBenchScreen::showBidInput()
{
    const std::size_t seat = m_bench.seatOf(m_bidding.bidder());
    const FRect desk = m_desks[seat]->getRect();
    m_bidPanel->setCenter(desk.center());
    m_bidPanel->setVisible(true);
    m_bidInput->setValue(0);
    m_bidInput->setEnabled(true);
    m_awaitsHuman = true;

    // The hints lie beside the desk, over the next one; they keep above and below its row of digits, so that a bid
    // already placed there stays in sight.
    const FRect digits = m_deskDigits[seat * k_bidDigits]->getRect();
    const bool isLeft = seat < Show::k_seats / 2;
    addPopup(m_dialHint, isLeft ? PopupSide::k_rightRising : PopupSide::k_leftRising,
             MessagePopup::Anchor({desk.center().x, digits.top - MessagePopup::k_tipInset}, desk.width()));
    addPopup(m_confirmHint, isLeft ? PopupSide::k_rightHanging : PopupSide::k_leftHanging,
             MessagePopup::Anchor({desk.center().x, digits.bottom + MessagePopup::k_tipInset}, desk.width()));
    m_dialogueBox->sayRandomLine(m_turnLines, k_noWait);
}

void BiddersBenchScreen::onBidConfirmed(FButton&)
{
    if (m_awaitsHuman)
        submitHumanBid(m_bidInput->getValue());
}

void BiddersBenchScreen::submitHumanBid(int bid)
{
    const auto refuse = [this](const FText& text, int amount) {
        getApplication().setPlaceholder(L"{highestPossiblePrice}", formatAmount(amount));
        m_dialogueBox->showText(text, k_noWait);
    };
    switch (m_bidding.check(bid)) {
    case Bidding::k_nothing: return refuse(m_noBidText, Bidding::k_highestBid);
    case Bidding::k_tooHigh: return refuse(m_tooHighText, m_bidding.limit());
    case Bidding::k_taken: return m_dialogueBox->sayLine(m_takenLine, k_noWait);
    case Bidding::k_accepted: break;
    }
    m_awaitsHuman = false;
    clearPopups();
    m_bidInput->setEnabled(false);
    m_bidPanel->setVisible(false);
    showBid(m_bidding.bidder(), bid);
    playSound(m_bidSound);
    endTurn(bid);
}

void BiddersBenchScreen::showComputerBid()
{
    m_dialogueBox->setDoneHandler({});
    const int bid = computeComputerBid(m_bidding, service<FRandom>());
    gameLog.write("bidder{}: {}", m_bidding.bidder(), bid);
    for (std::size_t digits = 1; digits <= k_bidDigits; ++digits)
        m_steps->then(k_digitMs, [=, this] { showBid(m_bidding.bidder(), bid, digits); });
    m_steps->then(0, [this] { playSound(m_bidSound); }).then(k_digitMs, [=, this] { endTurn(bid); });
}

void BiddersBenchScreen::endTurn(int bid)
{
    m_bench[m_bidding.bidder()].setMood(k_moodIdle);
    m_bench.popNameTag(m_bidding.bidder(), false);
    m_bidding.place(bid);
    nextBid();
}

void BiddersBenchScreen::showBid(std::size_t bidder, int bid, std::size_t digitCount)
{
    const std::wstring digits = fmt::format(L"{:0{}}", bid, k_bidDigits);
    for (std::size_t place = 0; place < k_bidDigits; ++place)
        m_deskDigits[m_bench.seatOf(bidder) * k_bidDigits + place]->setText(digits.substr(place, place < digitCount));
}
