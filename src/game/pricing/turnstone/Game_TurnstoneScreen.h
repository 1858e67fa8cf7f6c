#pragma once

#include "bindings/Game_TurnstoneScreenBinding.h"
#include "game/pricing/turnstone/TurnstoneRules.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/DigitDisplay.h"

enum class TurnstonePhase {
    k_rules,
    k_draw,
    k_toItems,
    k_nextItem,
    k_guess,
    k_price,
    k_verdict,
    k_afterVerdict,
    k_cardsLeft,
    k_choice,
    k_turned,
    k_oneOfEach,
    k_end
};

/// A rack of thirty face-down cards: shells, crabs, starfish and two golden cards. The player draws two, and one more
/// for each of three small items priced within ten dollars, whose prices are paid at once. The cards drawn are then
/// turned one by one: a golden card, or one of each of the other kinds, wins the prize. Before each turn the player may
/// take $1,000 for every card still face down.
///
/// The camera has five views: the rack, each item, and the three items together.
class Game_TurnstoneScreen final : public PhasedGame<Game_TurnstoneScreenBinding, TurnstonePhase> {
public:
    Game_TurnstoneScreen();

private:
    friend class TurnstonePlayer;
    friend class TurnstonePlayTest;
    using enum TurnstonePhase;

    void startGame() override;
    void runPhase(TurnstonePhase phase) override;
    void onConfirmGuess(FButton&) override;
    void onTakeMoney(FButton&) override;
    void onTurnCard(FButton&) override;

    ProductList fetchItems();
    void setUpBoard();
    void startFlashing();
    void flash(std::size_t lit);

    // The draw
    void openBoard();
    void armBoard();
    void disarmBoard();
    void drawCard(std::size_t card);
    void dropIntoRow(std::size_t card);
    void afterDraw();

    // The items
    void approachItem();
    void onItemShown();
    void openEntry();
    void closeEntry();
    void revealPrice();
    void judgeGuess();
    void afterVerdict();

    // The turning
    void offerChoice(bool offered);
    void turnCard();
    void showFace();
    void collectCard();
    void finish();
    void cheer();

    const FHandle<FImage>& cardToTurn() const { return m_cards[m_drawn[m_nextToTurn]]; }
    const Product& currentItem() const { return *m_items[m_current]; }

    TurnstoneDeal m_deal;
    ProductList m_items = fetchItems();
    std::array<FHandle<ProductWidget>, k_turnstoneItems> m_itemWidgets;
    std::array<FHandle<BlinkingButton>, k_turnstoneCards> m_highlights;
    std::array<bool, k_turnstoneCards> m_onRack{};
    /// The cards drawn, in the order they are turned.
    std::array<std::size_t, k_turnstoneMostDraws> m_drawn{};
    std::size_t m_drawCount = 0;
    std::size_t m_cardsLeft = 0;
    std::size_t m_nextToTurn = 0;
    /// The item being played; the number of items when all are done.
    std::size_t m_current = 0;
    int m_guess = 0;
    int m_distance = 0;
    TurnstoneHand m_hand;
    bool m_boardOpen = false;
    bool m_choosing = false;
    bool m_earned = false;
    bool m_won = false;
    bool m_flashing = false;

    FHandle<DigitDisplay> m_dial;
    FPoint m_entryHome;
    FPoint m_confirmHome;
    std::array<FHandle<FRectEffect>, 2> m_turnTweens{makeEffect<FRectEffect>(), makeEffect<FRectEffect>()};
};
