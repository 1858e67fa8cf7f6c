#pragma once

#include "framework/core/FHandle.h"
#include "game/pricing/egret/EgretGreen.h"
#include "game/pricing/egret/EgretPutt.h"

#include <optional>
#include <vector>

class BlinkingButton;
class FFrameAnimation;
class FImage;
struct FPointerEvent;
class Game_EgretScreen;
class Game_EgretScreenBinding;

/// Egret's second half: one or two putts for the grand prize, on a green laid in perspective whose length, aim swing
/// and stroke follow the level that the ordering earned.
///
/// The contestant clicks anywhere while the arrow swings; the club swings through, and the ball rolls where the arrow
/// pointed, shrinking as it goes away. `EgretPutt` keeps the play, and this lays the green and shows it.
class EgretPutting {
public:
    explicit EgretPutting(Game_EgretScreen& game);
    ~EgretPutting();

    /// When the reveal (and the bonus) has ended: lays the green for the level, 1 to 4, and the putt begins. The
    /// game's `fileResult` follows the last line.
    void start(int level);
    void update(int elapsedMs);
    void press(const FPointerEvent& event);

    /// The sizes of the green's pictures in the bank.
    static EgretGreen::Pictures greenPictures(const Game_EgretScreenBinding& bank);

    /// Once the putt is over: whether the ball went in, and with which putt, 1 or 2 (0 when it did not).
    bool isHoled() const { return m_holedAt > 0; }
    int holedAtPutt() const { return m_holedAt; }

    /// While the arrow swings and waits for the click, the play; else none.
    const EgretPutt* aimingPutt() const { return m_state == State::k_aiming ? &*m_putt : nullptr; }
    /// Where a click strokes and reaches nothing else.
    FPoint pressPoint() const;

private:
    enum class State { k_idle, k_aiming, k_stroke, k_rolling };

    void layGreen(int level);
    void placeBallOnTee();
    void setupAim(int level);
    void startAiming();
    void onStrokeStage(int stage);
    void rollBall(int elapsedMs);
    void showBall();
    void judge();
    void startSecondPutt();

    Game_EgretScreen& m_game;
    State m_state = State::k_idle;
    std::optional<EgretGreen> m_green;
    std::optional<EgretPutt> m_putt;
    std::vector<FHandle<FImage>> m_greenPieces;
    FHandle<BlinkingButton> m_ballHint;
    FHandle<FFrameAnimation> m_clubAnimation;
    FRect m_cupFrontRect;
    /// The ball's drawn size on the tee, and how many screen pixels a ground unit takes there.
    int m_ballSize = 0;
    float m_teeWidth = 1;
    int m_holedAt = 0;
};
