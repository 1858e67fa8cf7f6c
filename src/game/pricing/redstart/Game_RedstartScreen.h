#pragma once

#include "bindings/Game_RedstartScreenBinding.h"
#include "game/pricing/redstart/RedstartRules.h"
#include "game/screen/FalsePrice.h"

class BlinkingButton;

enum class RedstartPhase {
    // The opening
    k_rules,
    k_toBoard,
    // Each mark, and each item
    k_placeMark,
    k_markPlaced,
    k_toItem,
    k_choosePrice,
    k_choiceMade,
    k_answer,
    // The end
    k_final,
    k_openMiddle,
    k_judge,
    k_leave,
};

/// A nest box of three by three squares, whose middle column hides a redstart in a row drawn at random. The contestant
/// places one redstart on the outer columns at once, and one more for each of two small items whose real price is
/// picked from two tags: the right one pays the item. A line of three through the hidden redstart wins the prize.
class Game_RedstartScreen final : public PhasedGame<Game_RedstartScreenBinding, RedstartPhase> {
public:
    Game_RedstartScreen();

private:
    friend class RedstartPlayer;
    friend class RedstartPlayTest;
    using enum RedstartPhase;

    /// What the contestant's clicks may do now.
    enum class Waiting { k_nothing, k_mark, k_price };

    void startGame() override;
    void runPhase(RedstartPhase phase) override;

    // Setting up
    void pickPrize();
    void pickProducts();
    void dealPrices();
    void makeGlows();

    // The board
    void offerCells();
    void placeMark(std::size_t cell);
    void afterMark();
    void openMiddle();
    void judge();

    // The items
    void showProductAndPrices();
    void offerTags();
    void choosePrice(std::size_t tag);
    void revealStep();
    void stampChoice();
    void answer();

    std::size_t tagOf(std::size_t side) const { return 2 * m_productIndex + side; }

    // The play
    RedstartBoard m_board;
    ProductList m_items;
    std::array<PricePair, k_redstartItems> m_pairs{};
    std::size_t m_productIndex = 0;
    bool m_bothProductsDone = false;
    std::size_t m_choice = 0;
    bool m_answerCorrect = false;
    Waiting m_waiting = Waiting::k_nothing;

    // The set
    std::array<FHandle<ProductWidget>, k_redstartItems> m_itemWidgets;
    std::array<FHandle<BlinkingButton>, k_redstartCells> m_cellGlows;
    std::array<FHandle<BlinkingButton>, 2 * k_redstartItems> m_tagGlows;
};
