#pragma once

#include "bindings/Game_AvocetScreenBinding.h"
#include "game/pricing/avocet/AvocetRules.h"

/// A record of numbers that turns an eighth at a time. Stopping it with the price in the frame wins the prize.
class Game_AvocetScreen final : public Game_AvocetScreenBinding {
public:
    Game_AvocetScreen();

private:
    friend class AvocetPlayer;
    friend class AvocetPlayTest;

    void startGame() override;
    void onUpdate(int elapsedMs) override;
    void onStopClicked(FButton&) override;

    AvocetWheel dealWheel();
    void onOpeningSaid();
    void startWheel();
    void onWheelTick();
    void rest();
    void showAngle(float degrees);
    void onPriceSaid();
    void giveVerdict();

    AvocetWheel m_wheel = dealWheel();
    /// Where the last turn ended, in degrees.
    float m_restAngle = 0;
    /// How far the present turn has got; none between turns.
    std::optional<int> m_turnElapsedMs;
};
