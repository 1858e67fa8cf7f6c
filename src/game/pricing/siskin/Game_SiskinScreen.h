#pragma once

#include "bindings/Game_SiskinScreenBinding.h"
#include "game/pricing/siskin/SiskinRules.h"
#include "game/screen/CarriedPiece.h"

enum class SiskinPhase {
    // The opening and the shuffle
    k_rules,
    k_shuffle,
    k_swap,
    k_shuffled,
    // Each item
    k_leadIn,
    k_present,
    k_ask,
    k_chip,
    k_offerChip,
    // The end
    k_bonus,
    k_revealStart,
    k_revealNext,
    k_lift,
    k_gameEnd,
    k_fileResult,
};

/// Four cups over one golden ball, shuffled, and four items under false prices. Each right call pays the item and
/// wins a chip to lay on a cup; each wrong one loses a chip. A chip on every cup wins the prize and a pick of the
/// ball's cup for $500; otherwise the cups are lifted one by one, and the prize is won when the ball lies under a chip.
class Game_SiskinScreen final : public PhasedGame<Game_SiskinScreenBinding, SiskinPhase> {
public:
    Game_SiskinScreen();

    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onUpdate(int elapsedMs) override;
    void resetInputState() override;

private:
    friend class SiskinPlayer;
    friend class SiskinPlayTest;
    using enum SiskinPhase;

    void startGame() override;
    void tellPrize();
    void popAmount(int amount, FPoint centre);
    void runPhase(SiskinPhase phase) override;

    // Setting up
    void fetchItems();
    void makeFalsePrice(std::size_t item);
    void setUpTable();

    // The shuffle
    void pickSwap();
    void swapShells(SiskinSwap swap);
    FPoint raised(std::size_t position) const;

    // The items
    void sayLeadIn();
    void presentItem();
    void showItemProduct(std::size_t item);
    void setFalsePrice(int price);
    void showAnswer(bool realIsHigher, int price);
    void askQuestion();
    void onHigherClicked(FButton&) override { answer(PriceCall::k_higher); }
    void onLowerClicked(FButton&) override { answer(PriceCall::k_lower); }
    void answer(PriceCall call);
    void afterAnswer();
    void offerChip();
    void addRingHint(const FText& text, const FWidget& ring);
    void dropChip(std::size_t position);
    void placeLastChip();
    void afterChip();
    void toNextItem(int afterMs);
    void hidePricePanel();
    void finishItems();

    // The chips and the cups
    std::size_t firstAvailableChip() const;
    std::size_t countPlacedChips() const;
    /// The position whose hit area holds the pointer, edges included; none is `k_siskinNoShell`.
    std::size_t positionUnderPointer() const;
    void drawShellGlow(std::size_t target);
    void hideGlows();

    // The end
    void openBonus();
    void pickShell(std::size_t position);
    void revealNext();
    void liftNext();
    void revealShell(std::size_t position);
    void onLifted();
    void liftShell(std::size_t position, const FTiming& rise, const FTiming& vanish, Step next = nothing);
    void endGame();
    void revealBall();
    void fileResult();

    // The play
    ProductList m_itemProducts;
    std::array<int, k_siskinItems> m_prices{};
    std::array<int, k_siskinItems> m_falsePrices{};
    std::array<FHandle<ProductWidget>, k_siskinItems> m_itemWidgets;
    std::size_t m_item = 0;
    bool m_answering = false;
    bool m_lastRight = false;
    std::size_t m_ballIndex = 0;
    std::array<std::size_t, k_siskinShells> m_shellAtPosition{0, 1, 2, 3};
    SiskinSwap m_lastSwap{0, 0};
    int m_swaps = 0;
    std::array<bool, k_siskinItems> m_chipAvailable{true, true, true, true};
    std::array<bool, k_siskinShells> m_chipPlaced{};
    bool m_placing = false;
    bool m_bonusPicking = false;
    bool m_bonusPlayed = false;
    bool m_bonusWon = false;
    std::optional<SiskinReveal> m_reveal;
    std::size_t m_lifted = k_siskinNoShell;
    bool m_decided = false;
    FPoint m_pointer;
    std::int64_t m_glowMs = 0;
    std::size_t m_lastGlowTarget = k_siskinNoShell;
    /// The chip in hand, from the answer that won it until it is laid on a cup.
    CarriedPiece m_carried{*this};
};
