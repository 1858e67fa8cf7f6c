#pragma once

#include "bindings/Game_IbisScreenBinding.h"
#include "game/pricing/ibis/IbisRules.h"
#include "game/widgets/BlinkingButton.h"

enum class IbisPhase {
    k_secondLine,
    k_moveView,
    k_thirdLine,
    k_liftCover,
    k_firstPick,
    // For each panel picked
    k_revealPick,
    k_pairFound,
    k_wrongLine,
    k_strike,
    k_awardCash,
    k_nextPick,
    k_lose,
    k_win,
};

/// A prize whose price has five digits: the middle one is shown, and its first and last pairs hide among nine
/// numbered panels. Lifting both pairs wins the prize; each of the seven decoys pays its number at once, and the
/// fourth of them ends the game.
class Game_IbisScreen final : public PhasedGame<Game_IbisScreenBinding, IbisPhase> {
public:
    Game_IbisScreen();

private:
    friend class IbisPlayer;
    friend class IbisPlayTest;
    using enum IbisPhase;

    void startGame() override;
    void runPhase(IbisPhase phase) override;
    void resetInputState() override;

    IbisBoard setupBoard();
    static void hideAbove(const FHandle<FWidget>& card, const FHandle<FWidget>& label);
    /// The numbers on the panels, what lies behind each, and the price that they drop into.
    void showBoard();
    void liftCover();
    void offerPick();
    void onPanelClicked(std::size_t panel);
    void revealPick();
    void revealPanel(std::size_t panel, Step next);
    void onPairRevealed();
    void pairFound();
    void strike();
    void awardCash();
    void showPickPopup();
    void setPanelsClickable(bool clickable);
    void winGame();
    /// A card and its label drop by the card's height and fade in.
    void dropIn(const FHandle<FWidget>& card, const FHandle<FWidget>& label, Step next);

    IbisBoard m_board = setupBoard();
    std::array<FHandle<BlinkingButton>, k_ibisPanels> m_panelButtons;
    bool m_inputEnabled = false;
    std::size_t m_selectedPanel = 0;
    IbisPick m_revealed = IbisPick::k_decoy;
};
