#pragma once

#include "bindings/FinalFaceoffScreenBinding.h"
#include "game/rounds/final/FinalFaceoffRules.h"
#include "game/widgets/Motions.h"

class ContestantWidget;
class DigitDisplay;
class PrizeReveal;

/// The final: two finalists, two packages of prizes, one bid each.
///
///     first package ── finalist 0 keeps or passes it ── a bid ── second package ── the other bid
///         ── finalist 1's value and difference ── finalist 0's ── the outcome
///
/// The first line is in FinalFaceoffScreen.cpp, the second in FinalFaceoffScreenReveal.cpp.
class FinalFaceoffScreen final : public FinalFaceoffScreenBinding {
public:
    FinalFaceoffScreen();

    void onPrime() override;
    /// Nobody: the finalists are on the stage.
    FHandle<Profile> activePlayer() const override { return {}; }

private:
    friend class FinalFaceoffPlayer;
    using Step = void (FinalFaceoffScreen::*)();

    struct FinalFaceoffContestant {
        /// Finalist 0 is on the left, where the stage has its second stand.
        std::size_t stand() const { return 1 - index; }

        std::size_t index = 0;
        FHandle<Profile> profile;
        FHandle<ContestantWidget> widget;
        std::size_t package = 0;
        std::optional<FinalBid> bid;
    };

    void seatFinalists();
    FinalFaceoffContestant& active() { return m_contestants[m_activeIndex]; }
    FinalFaceoffContestant& rival() { return m_contestants[1 - m_activeIndex]; }
    const ProductRef& packageLeader(std::size_t package) const;

    void wait(int ms, Step next);
    void say(const SpokenLine& line, Step next);
    void showAmount(int amount, FCallback done = {});
    /// Gives that finalist the turn, the camera and the first place among the name tags.
    void turnTo(std::size_t index);
    void moveNameTags(std::size_t first);
    void showFigure(const FText& caption, int amount);

    void welcome() { say(m_welcomeLine, &FinalFaceoffScreen::explainRules); }
    void explainRules() { say(m_rulesLine, &FinalFaceoffScreen::startFirstReveal); }
    void startFirstReveal();
    void startSecondReveal();
    /// Sets the stage for a package and reveals it.
    void revealPackage(std::size_t package, bool skippable);
    void revealPrize(std::size_t package, bool skippable);
    /// The first package is followed by the decision, the second by the bids.
    void onPrizeRevealDone();

    void askKeepOrPass();
    void awaitDecision();
    void decideForComputer();
    void onKeep(FButton&) override { onDecision(true); }
    void onPass(FButton&) override { onDecision(false); }
    void onDecision(bool keep);
    void handOutPackages(bool firstPackageKept);

    void startBidding() { wait(1000, &FinalFaceoffScreen::askForBid); }
    void askForBid();
    void awaitBid();
    void openBidEntry();
    void closeBidEntry();
    void onSubmitBid(FButton&) override;
    void bidForComputer();
    void takeBid(int amount);
    void announceBid();
    void afterBid();

    void startReveal();
    void recallBid(std::size_t index);
    void showPackagePrice();
    void announceDifference();
    void showDifference();
    void afterDifference();
    void react(Mood mood, int ms);

    void endFinal();
    void announceOutcome(const FinalVerdict& verdict);
    void fileOutcome(const FinalVerdict& verdict);
    void fileWin(const FinalFaceoffContestant& winner, bool bothPackages);
    void blinkBanner();

    ProductList m_packageProducts;
    std::array<FinalFaceoffContestant, 2> m_contestants;
    /// Who is deciding, bidding or being judged.
    std::size_t m_activeIndex = 0;
    std::size_t m_firstNameTag = 0;
    bool m_firstRevealDone = false;

    FHandle<PrizeReveal> m_prizeReveal;
    FHandle<DigitDisplay> m_bidEntry;
    FHandle<Timeline> m_steps;
    FHandle<Timeline> m_nameTagSteps;
    Motions m_nameTagMoves{*this};
};
