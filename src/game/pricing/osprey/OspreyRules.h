#pragma once

#include "game/model/players/GameResult.h"
#include "platform/Geometry.h"

#include <array>

class FRandom;

inline constexpr std::size_t k_ospreyItems = 3;
inline constexpr std::array k_ospreyPrizes{20000, 30000, 40000};

/// The mountain: every dollar that a guess is off is a step up it, and a climber who passes the top falls off.
/// Steps are whole; a price counts to the nearest dollar.
class OspreyMountain {
public:
    static constexpr int k_steps = 25;
    static constexpr int k_stepMs = 750;
    /// Up to here the climb is the best there is.
    static constexpr int k_bestClimb = 10;
    /// From here on the host warns that the top is near.
    static constexpr int k_highClimb = 20;

    /// A climb, in steps from the foot. A climb that passes the top ends one step past it, and then falls.
    struct Climb {
        int from = 0;
        int to = 0;
        int ms = 0;
        bool falls = false;
    };

    static int stepsOff(int guess, float price);
    /// The climber's place on a step, on the straight line from the foot to the top. It truncates, as a ruler would.
    static FPoint scalePoint(int step, FPoint foot, FPoint top);

    /// Adds the steps of a guess.
    Climb climb(int steps);
    int total() const { return m_total; }
    bool hasFallen() const { return m_total > k_steps; }
    Grade grade() const;

private:
    int m_total = 0;
};
