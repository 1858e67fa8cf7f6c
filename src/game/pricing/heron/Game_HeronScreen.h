#pragma once

#include "bindings/Game_HeronScreenBinding.h"
#include "game/pricing/heron/HeronRules.h"
#include "game/widgets/DigitDisplay.h"

enum class HeronPhase {
    k_rules,
    // The cheque
    k_approachCheque,
    k_explain,
    k_entry,
    k_writeOut,
    // The sum
    k_approachLedger,
    k_suspense,
    k_showCheque,
    k_showPrice,
    k_verdict,
    k_end,
};

/// The contestant writes a cheque, and keeps it with the prize if the two come to between 7000 and 8000 dollars.
class Game_HeronScreen final : public PhasedGame<Game_HeronScreenBinding, HeronPhase> {
public:
    Game_HeronScreen();

private:
    friend class HeronPlayer;
    using enum HeronPhase;

    void startGame() override;
    void runPhase(HeronPhase phase) override;
    void onSignClicked(FButton&) override;

    void awaitAmount();
    void writeOut();
    void showChequeAmount();
    void showPrice();
    void giveVerdict();
    void settle();

    FHandle<DigitDisplay> m_dial = m_entryPanel->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(m_digitSlots));
    int m_cheque = 0;
    HeronVerdict m_verdict;
};
