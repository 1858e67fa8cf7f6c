#pragma once

#include "bindings/BiddersBenchScreenBinding.h"
#include "game/rounds/bidding/Bench.h"
#include "game/rounds/bidding/Bidding.h"
#include "game/widgets/Motions.h"
#include "game/widgets/Timeline.h"

class DigitDisplay;

/// The round that opens a show: the contestants at the bench bid for one prize.
/// BiddersBenchScreen.cpp takes the bids, and BiddersBenchScreenOutcome.cpp tells who has won.
class BiddersBenchScreen final : public BiddersBenchScreenBinding {
public:
    BiddersBenchScreen();

    void onPrime() override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    /// Nobody has the contestant panel until there is a result.
    FHandle<Profile> activePlayer() const override { return {}; }

private:
    friend class BiddersBenchPlayer;

    static constexpr std::size_t k_bidDigits = 4;

    void nameDesk(std::size_t seat, const Profile& profile);

    void startAmbience();
    void beginIntro();
    void showHelpOrIntroduce();
    void introduceContestants();
    void presentPrize();
    void onProductShown() override;

    void nextBid();
    void showBidInput();
    void onBidConfirmed(FButton&) override;
    /// A bid that is out of reach or taken is refused, and the input stays.
    void submitHumanBid(int bid);
    void showComputerBid();
    void endTurn(int bid);
    /// Shows the first digits of a bid on the bidder's desk, and hides the rest.
    void showBid(std::size_t bidder, int bid, std::size_t digitCount = k_bidDigits);

    void evaluateBids();
    void callForRebid();
    void onExactBid();
    void announcePrice();
    void setResultMoods();
    void showPriceCounter();
    void revealPrice();
    void blinkWinnerBid();
    void announceWinner();
    void rankBids();
    void finishRound();

    Show& m_show = getApplication().model().show();
    ProductRef m_prize;
    Bidding m_bidding;
    std::size_t m_winner = 0;

    Bench m_bench{*this, m_crowdStage, *m_nameTags};
    FHandle<ProductWidget> m_prizeWidget;
    FHandle<DigitDisplay> m_bidInput;
    FHandle<MessagePopup> m_helpPopup;
    bool m_awaitsHuman = false;
    /// The pointer is over the bid input, and the input has hummed for it.
    bool m_overBidInput = false;

    Motions m_motions{*this};
    FHandle<Timeline> m_steps = makeEffect<Timeline>(*this);
    FHandle<Timeline> m_blinks = makeEffect<Timeline>(*this);
};
