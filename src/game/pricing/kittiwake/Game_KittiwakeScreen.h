#pragma once

#include "bindings/Game_KittiwakeScreenBinding.h"
#include "framework/ui/effects/FFadeEffect.h"
#include "framework/ui/effects/FRectEffect.h"
#include "game/pricing/kittiwake/KittiwakeRules.h"
#include "game/widgets/Timeline.h"

#include <span>

enum class KittiwakePhase {
    k_gameIntro,
    k_instruction,
    // For each digit of the first pass, from the left
    k_textDigit,
    k_setDigit,
    k_passOneDone,
    k_hornSFX,
    k_hornResult,
    k_playPhase2Text,
    k_playPhase2,
    k_priceReveal,
    // For each digit of the reveal, from the left
    k_priceRevealDigit,
    k_priceRevealDigitMatch,
    k_priceRevealDigitCheck,
    k_winning,
    k_losing,
};

/// A prize whose price has five digits, each shown one off: the player says of each, from the left, whether the price's
/// digit is higher or lower. A horn then sounds once for each right digit; all five right win at once. Otherwise the
/// player may switch any digits and ask for the reveal, which uncovers the price from the left and stops at the first
/// wrong digit.
class Game_KittiwakeScreen final : public PhasedGame<Game_KittiwakeScreenBinding, KittiwakePhase> {
public:
    Game_KittiwakeScreen();

    void resetInputState() override;

private:
    friend class KittiwakePlayer;
    friend class KittiwakePlayTest;
    using enum KittiwakePhase;
    using Choice = KittiwakeBoard::Choice;

    /// Where a widget of a drum rests: the markers of a column, from the top down.
    enum class Place { k_upFar, k_upNear, k_choice, k_downNear, k_downFar };
    /// Where the up, shown and down digits of a column go in one step of a roll.
    struct RollStep {
        Place up;
        Place shown;
        Place down;
    };
    static constexpr RollStep k_rollUpNear{Place::k_upNear, Place::k_downNear, Place::k_downFar};
    static constexpr RollStep k_rollUpIn{Place::k_choice, Place::k_downFar, Place::k_downFar};
    static constexpr RollStep k_rollDownNear{Place::k_upFar, Place::k_upNear, Place::k_downNear};
    static constexpr RollStep k_rollDownIn{Place::k_upFar, Place::k_upFar, Place::k_choice};
    static constexpr RollStep k_rollHome{Place::k_upFar, Place::k_choice, Place::k_downFar};

    void startGame() override;
    void runPhase(KittiwakePhase phase) override;
    void onUpClicked(int place) override { choose(columnAt(place), Choice::k_higher); }
    void onDownClicked(int place) override { choose(columnAt(place), Choice::k_lower); }
    void onSubmit(FButton&) override;

    KittiwakeBoard dealBoard();
    /// The drums stand from the left, where the first digit asked is; the board counts columns from the units.
    static std::size_t columnAt(int place) { return KittiwakeBoard::k_columns - 1 - static_cast<std::size_t>(place); }
    static std::size_t placeOf(std::size_t column) { return KittiwakeBoard::k_columns - 1 - column; }
    void updateDigitImages();

    void askForDigit();
    FHandle<MessagePopup> choiceHintAt(std::size_t place) const;
    void addSwitchHints();
    void choose(std::size_t column, Choice choice);
    /// Counts the host's line and the roll of a first-pass choice, and of a switch: the second goes on.
    void onPartDone();
    void honk();
    void countHorns();
    void offerSwitches();
    void checkDigit();
    void winGame();
    void loseGame();

    /// Whether the column's up or down button is up for the player now.
    bool showsButton(std::size_t column, bool higher) const;
    /// Shows the buttons that the player may press now: the asked column's two, or the other choice of every column
    /// and the reveal. Those shown are enabled, but none while a drum rolls.
    void updateChoiceButtons();

    // The drums, the cover and the flash
    /// To the up or the down digit: in two steps from the shown digit, or in four from the other choice.
    void rollUp(std::size_t column);
    void rollDown(std::size_t column);
    void roll(std::size_t column, std::span<const RollStep> steps);
    void runRollStep();
    void onRollDone();
    const FHandle<FPlaceholder>& marker(std::size_t column, Place place) const;
    void slideCover(int steps, Step next = nothing);
    void startFlashing();
    void flashIn();
    void flashOut();
    void hideFlash();

    KittiwakeBoard m_board = dealBoard();
    /// The column that is asked, or revealed.
    std::size_t m_column = KittiwakeBoard::k_columns - 1;
    bool m_secondPass = false;
    bool m_wonInFirstPass = false;
    /// The player may choose the asked column's digit.
    bool m_choosing = false;
    /// The player may switch digits and ask for the reveal.
    bool m_switching = false;
    int m_doneCount = 0;
    int m_hornsLeft = 0;
    FHandle<Timeline> m_hornTimer = makeEffect<Timeline>(*this);

    /// Up image, shown image, down image, then their rims, which roll with them.
    std::array<FHandle<FRectEffect>, 6> m_rollEffects;
    std::span<const RollStep> m_rollSteps;
    std::size_t m_rollStep = 0;
    std::size_t m_animatedDigit = 0;
    bool m_rolling = false;

    std::array<FHandle<FFadeEffect>, 2> m_flashFades;
    bool m_flashing = false;
};
