#pragma once

#include "bindings/Game_WrenScreenBinding.h"
#include "game/pricing/wren/WrenRules.h"

#include <string_view>

enum class WrenPhase {
    k_firstDigit,
    k_nextThrow,
    k_placeDie,
    k_tooShort,
    k_throwAgain,
    k_equalFace,
    k_askCall,
    k_offerCall,
    k_higherForYou,
    k_lowerForYou,
    k_allThrown,
    k_announceCheck,
    k_check,
    k_won,
    k_lost,
};

/// Five digits from 1 to 6, the first of them given. The player throws a die up the table for each of the others
/// and calls the digit higher or lower than its face. All four calls right win the prize.
class Game_WrenScreen final : public PhasedGame<Game_WrenScreenBinding, WrenPhase> {
public:
    Game_WrenScreen();

private:
    friend class WrenPlayer;
    friend class WrenPlayTest;
    using enum WrenPhase;
    using Call = WrenBoard::Call;

    static constexpr std::size_t k_places = WrenBoard::k_places;

    void startGame() override;
    void runPhase(WrenPhase phase) override;
    void onUpdate(int elapsedMs) override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;
    void onHigherClicked(FButton&) override { callByHand(Call::k_higher); }
    void onLowerClicked(FButton&) override { callByHand(Call::k_lower); }

    WrenBoard dealBoard();
    void revealFirstDigit();
    void awaitThrow();
    void hintThrow();

    // The dice
    DiceFelt felt() const;
    FRect dieRect(std::size_t die) const;
    void pickUp(std::size_t die, FPoint position);
    void throwDie();
    void runLeg(const DieThrow::Leg& leg);
    void onLegDone();
    void onThrowFinished();
    void returnDie();
    void refuseThrow(const FText& reason);
    void placeDie();

    // The calls
    void showChoiceButtons(bool shown);
    void callByHand(Call call);
    void setCall(Call call);
    void announceCheck();
    void check();
    void showDigit(std::size_t place, int digit, bool above);

    WrenBoard m_board = dealBoard();
    /// The place that is being filled, and later checked.
    std::size_t m_place = 0;
    bool m_awaitingThrow = false;
    bool m_callOffered = false;

    std::array<FHandle<FFrameAnimation>, k_places> m_tumbles;
    std::array<FPoint, k_places> m_homes;
    /// Where each die rests, in the coordinates of the set.
    std::array<FPoint, k_places> m_corners;
    std::optional<std::size_t> m_held;
    std::size_t m_thrown = 0;
    FPoint m_heldCentre;
    DragTrail m_trail;
    std::optional<DieThrow> m_throw;
    DieThrow::Leg m_leg;
    FHandle<FMoveEffect> m_dieMove = makeEffect<FMoveEffect>();
};
