#pragma once

#include "bindings/Game_MagpieScreenBinding.h"
#include "game/pricing/magpie/MagpieRules.h"
#include "game/widgets/DigitDisplay.h"

enum class MagpiePhase {
    k_rules,
    k_start,
    // For each item
    k_approach,
    k_openShutter,
    k_present,
    k_ask,
    k_guess,
    k_closeTag,
    k_closeShutter,
    k_nextItem,
    // The bill
    k_suspense,
    k_revealItem,
    k_revealPrice,
    k_addPrice,
    k_nextPrice,
    k_verdict,
    k_end,
};

/// Four groceries, and a price to dial for each. A total within two dollars of the true one wins a cash prize.
class Game_MagpieScreen final : public PhasedGame<Game_MagpieScreenBinding, MagpiePhase> {
public:
    Game_MagpieScreen();

private:
    friend class MagpiePlayer;
    friend class MagpiePlayTest;
    friend class MagpieDrawTest;
    using enum MagpiePhase;

    enum class Cover { k_closed, k_open };

    struct Item {
        ProductRef product;
        FHandle<ProductWidget> window;
        FHandle<DigitDisplay> dial;
    };

    void startGame() override;
    void runPhase(MagpiePhase phase) override;
    void onConfirm(FButton&) override;

    const Item& item() const { return m_items[m_current]; }
    void moveShutter(Cover cover, const FHandle<FSample>& sound, Step next);
    void moveTag(Cover cover, Step next);

    void explainRules();
    void askForPrice();
    void awaitGuess();
    void nextItem();
    void revealItem();
    void addPrice();
    void nextPrice();
    /// On the guess total or the price total (which later shows the difference).
    void showTotal(FLabel& display, int cents);
    void giveVerdict();

    std::size_t m_prizeIndex;
    std::vector<Item> m_items;
    /// What the host asks for each item.
    std::vector<SpokenLine> m_questions;
    std::size_t m_current = 0;
    int m_guessedCents = 0;
    int m_trueCents = 0;
    MagpieVerdict m_verdict;
};
