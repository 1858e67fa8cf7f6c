#pragma once

class FPointerEvent;
class Game_EgretScreen;

/// Egret's second half: one or two putts for the grand prize, on a green laid in perspective whose length, aim swing
/// and stroke follow the level that the ordering earned.
class EgretPutting {
public:
    explicit EgretPutting(Game_EgretScreen& game);

    /// When the reveal (and the bonus) has ended: lays the green for the level, 1 to 4, and the putt begins. The
    /// game's `fileResult` follows the last line.
    void start(int level);
    void update(int elapsedMs);
    void press(const FPointerEvent& event);

private:
    Game_EgretScreen& m_game;
};
