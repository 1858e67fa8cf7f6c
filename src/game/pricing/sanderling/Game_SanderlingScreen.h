#pragma once

#include "bindings/Game_SanderlingScreenBinding.h"
#include "game/pricing/sanderling/SanderlingRules.h"
#include "game/widgets/BlinkingButton.h"

enum class SanderlingPhase {
    k_introduction,
    k_overview,
    k_rules,
    // Each pair
    k_showPair,
    k_presentFirst,
    k_presentSecond,
    k_prices,
    k_chooseItem,
    k_choiceLine,
    k_uncover,
    k_judge,
    // After a right answer
    k_showBoxes,
    k_boxesGoLine,
    k_removeBoxes,
    k_nextPair,
    // The last pick
    k_boxBoard,
    k_chooseBox,
    k_clearBoard,
    k_flashIn,
    k_cut,
    k_flashOut,
    k_beforeReveal,
    k_reveal,
    k_gameOver,
};

/// Six items in three pairs, and sixteen boxes of which one holds the cash. In each pair one item is offered at its
/// price and the other at half of it; finding the half price pays both items and a bonus at once, and sends half the
/// boxes away. Then the contestant opens one of the boxes left.
class Game_SanderlingScreen final : public PhasedGame<Game_SanderlingScreenBinding, SanderlingPhase> {
public:
    Game_SanderlingScreen();

private:
    friend class SanderlingPlayer;
    friend class SanderlingPlayTest;
    using enum SanderlingPhase;

    void startGame() override;
    void runPhase(SanderlingPhase phase) override;

    static ProductList fetchItems();
    void makeGlows();
    /// The first item of the pair being played, and its other.
    std::size_t firstItem() const { return 2 * m_pair; }

    void showPair();
    void presentItem(std::size_t item, Step next);
    void setPrices();
    void offerItems();
    /// The pair's two covers glow, and take a pick.
    void beginItemChoice();
    void endItemChoice();
    void chooseItem(std::size_t item);
    void uncover();
    void judge();
    void removeBoxes(const std::vector<int>& boxes, Step next);
    void nextPair();
    void offerBoxes();
    /// Every box still on the board glows, and takes a pick.
    void beginBoxChoice();
    void endBoxChoice();
    void chooseBox(int box);
    void startFlash();
    void showCloseUp();
    void reveal();

    ProductList m_items = fetchItems();
    std::array<FHandle<ProductWidget>, k_sanderlingItems> m_itemWidgets;
    std::array<FHandle<BlinkingButton>, k_sanderlingItems> m_itemGlows;
    std::array<FHandle<BlinkingButton>, k_sanderlingBoxes> m_boxGlows;
    SanderlingBoard m_board;
    SanderlingPair m_offer;
    std::size_t m_pair = 0;
    std::size_t m_choice = 0;
    int m_pickedBox = 0;
    bool m_choosingItem = false;
    bool m_choosingBox = false;
    bool m_choiceCorrect = false;
};
