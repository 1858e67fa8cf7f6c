#pragma once

#include "bindings/Game_PloverScreenBinding.h"
#include "game/pricing/plover/PloverRules.h"
#include "game/screen/PlayClock.h"
#include "game/widgets/DigitDisplay.h"

enum class PloverPhase { k_rules, k_announce, k_present, k_ready, k_productWon, k_bothWon, k_timeUp };

/// Two products, and 45 seconds in all to find their prices from the host's "higher" and "lower".
class Game_PloverScreen final : public PhasedGame<Game_PloverScreenBinding, PloverPhase> {
public:
    Game_PloverScreen();

private:
    friend class PloverPlayer;
    using enum PloverPhase;

    void startGame() override;
    void runPhase(PloverPhase phase) override;
    void onUpdate(int elapsedMs) override;
    void onBidClicked(FButton&) override;

    /// The number of the product in play.
    std::size_t current() const { return m_prizesWon.size(); }
    void awaitStart();
    void startBidding();
    void judgeBid();
    void stopBidding();
    void lightLamp(std::optional<PloverAnswer> answer);
    void winProduct();
    void winBonus();
    void runOutOfTime();

    ProductList m_lots;
    FHandle<ProductWidget> m_window;
    FHandle<DigitDisplay> m_dial = m_bidPanel->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(m_digitSlots));
    PlayClock m_clock{k_ploverTimeMs};
    bool m_running = false;
};
