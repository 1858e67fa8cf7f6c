#pragma once

#include "bindings/Game_BitternScreenBinding.h"
#include "game/pricing/bittern/BitternRules.h"
#include "game/widgets/BlinkingButton.h"

enum class BitternPhase {
    k_approach,
    k_presentFirst,
    k_start,
    // Each stop after the first
    k_mistIn,
    k_jump,
    k_mistOut,
    k_reveal,
    k_light,
    k_uncover,
    k_ask,
    k_choose,
    // After a pick
    k_stepAside,
    k_verdict,
    k_onward,
    k_outcome,
    k_end,
};

/// A boardwalk of four prizes. At each prize after the first, a bittern hides the hundreds digit of the price, and the
/// player finds it among the digits of the price before. Each prize left behind is paid at once; three right digits
/// win the last.
class Game_BitternScreen final : public PhasedGame<Game_BitternScreenBinding, BitternPhase> {
public:
    Game_BitternScreen();

private:
    friend class BitternPlayer;
    using enum BitternPhase;

    void startGame() override;
    void runPhase(BitternPhase phase) override;
    void onChoice(int choice) override;

    BitternRoad dealRoad();
    /// The pick that is open, or was made last: 0 to 2.
    std::size_t pick() const { return m_stop - 1; }
    std::span<const FHandle<FImage>> slotsOf(std::size_t stop) const;

    void showFirstPrice();
    void rollMistIn();
    void jumpToStop();
    void revealStop();
    void lightLantern();
    void showBoard();
    void uncoverPrice();
    void offerChoices();
    void hideChoices();
    void stepAside();
    void giveVerdict();
    void walkOn();
    void announceOutcome();

    ProductList m_roadProducts;
    BitternRoad m_road = dealRoad();
    std::array<FHandle<ProductWidget>, BitternRoad::k_stops> m_stopWidgets;
    std::array<FHandle<BlinkingButton>, 4> m_choiceGlows;
    /// The stop being played, from 1 to 3.
    std::size_t m_stop = 1;
    bool m_choosing = false;
    bool m_pickedRight = false;
    bool m_won = false;
};
