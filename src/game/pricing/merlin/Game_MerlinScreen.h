#pragma once

#include "bindings/Game_MerlinScreenBinding.h"
#include "game/pricing/merlin/MerlinRules.h"
#include "game/widgets/BlinkingButton.h"

enum class MerlinPhase {
    // The opening
    k_rules,
    k_boardRules,
    k_toFirstItem,
    // Each item
    k_uncover,
    k_ask,
    k_lifted,
    k_awardChip,
    k_nextItem,
    k_allPriced,
    // The board
    k_openBoard,
    k_punchPrompt,
    k_secondChance,
    k_offerChoice,
    k_lastTicket,
    k_gameOver,
    k_fileResult,
};

/// Four small items, each under a false price. Calling the real price higher or lower pays the item and wins a chip;
/// each chip then punches a hole of a board of fifty tickets, $50 to $10,000. After a plain ticket the contestant keeps
/// it or drops it for another punch; a second-chance ticket costs no chip, and the next ticket adds to it. The last
/// chip's ticket stands, and what is held at the end is the prize.
class Game_MerlinScreen final : public PhasedGame<Game_MerlinScreenBinding, MerlinPhase> {
public:
    Game_MerlinScreen();

    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void resetInputState() override;

private:
    friend class MerlinPlayer;
    friend class MerlinPlayTest;
    friend class TargetWalk;
    using enum MerlinPhase;

    /// Where the board stands between punches.
    enum class Board {
        k_closed,
        k_waiting,  ///< For a punch.
        k_punching, ///< A ticket is being shown.
        k_choosing, ///< Keep or try again.
        k_over,
    };

    void startGame() override;
    void runPhase(MerlinPhase phase) override;

    // Setting up
    void fetchItems();
    void logPrices() const;
    void buildBoard();
    void logBoard() const;
    void makeBoardBlinker();

    // The items
    void uncoverProduct();
    void sayItemLine();
    /// The false price, and the two bubbles for the calls.
    void showQuestion();
    void askQuestion();
    void onHigherClicked(FButton&) override { answer(PriceCall::k_higher); }
    void onLowerClicked(FButton&) override { answer(PriceCall::k_lower); }
    void answer(PriceCall call);
    void liftPriceTag();
    void onLifted();
    void awardChip();
    /// The chip won pops up on the contestant's panel, and then settles to its size.
    void growChip(FHandle<FImage> chip);
    void settleChip(FHandle<FImage> chip);
    void finishProduct();
    void afterLastItem();

    // The board
    void openBoard();
    /// Then, once the board is in view, what is given.
    void viewBoard(const std::function<void()>& then = {});
    void pulseHighlight();
    void startPulse();
    /// The hole that a press at a point of the screen punches, if any: none under the dialogue box or the contestant,
    /// which stand in front of the board. The highlight shows the same hole.
    std::optional<std::size_t> holeAt(FPoint point) const;
    FRect cellOf(std::size_t hole) const;
    void punchHole(std::size_t hole);
    void viewHome();
    void markPunched(FPoint corner);
    void sayTicket();
    void onPunchAnimationDone();
    void keepSecondChance();
    void offerChoice();
    void onKeepClicked(FButton&) override;
    void onTryAgainClicked(FButton&) override;
    void hideTicket();
    void clearSecondChanceRecords();
    void gameOver();
    void fileResult();

    // The play
    ProductList m_items;
    std::array<int, k_merlinItems> m_prices{};
    std::array<int, k_merlinItems> m_falsePrices{};
    std::size_t m_productIndex = 0;
    int m_chips = 0;
    bool m_answering = false;
    bool m_answered = false;
    bool m_lastRight = false;
    MerlinBoard m_tickets{};
    std::array<bool, k_merlinHoles> m_punched{};
    MerlinPunches m_punches{0};
    MerlinPunches::Punch m_lastPunch{};
    std::size_t m_currentHole = 0;
    std::size_t m_marksUsed = 0;
    std::size_t m_recordsShown = 0;
    Board m_boardState = Board::k_closed;
    bool m_highlightUp = true;

    // The set
    std::array<FHandle<ProductWidget>, k_merlinItems> m_itemWidgets;
    FHandle<BlinkingButton> m_boardBlinker;
    FSize m_cellSize;
    FHandle<FFrameAnimation> m_punchAnimation = makeEffect<FFrameAnimation>();
    FHandle<FZoomEffect> m_chipZoom = makeEffect<FZoomEffect>();
};
