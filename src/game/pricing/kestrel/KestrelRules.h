#pragma once

#include "game/model/players/GameResult.h"

class FRandom;

/// A wrong digit in each place of a price, and the player's marker that calls the true one higher or lower.
/// Places count from the thousands.
class KestrelBoard {
public:
    static constexpr std::size_t k_places = 4;
    static constexpr int k_timeMs = 30'000;

    enum Call { k_higher, k_lower };

    KestrelBoard(int price, FRandom& random);

    int trueDigit(std::size_t place) const { return m_places[place].trueDigit; }
    int shownDigit(std::size_t place) const { return m_places[place].shownDigit; }
    Call rightCall(std::size_t place) const { return trueDigit(place) > shownDigit(place) ? k_higher : k_lower; }

    std::optional<Call> call(std::size_t place) const { return m_places[place].call; }
    void setCall(std::size_t place, Call call) { m_places[place].call = call; }
    bool allPlaced() const;

    /// Counts an attempt. True when all four calls are right.
    bool judge();
    bool isWon() const { return m_won; }
    /// The best is for a win at the first attempt.
    Grade grade() const;

private:
    struct Place {
        int trueDigit = 0;
        int shownDigit = 0;
        std::optional<Call> call;
    };

    std::array<Place, k_places> m_places;
    int m_attempts = 0;
    bool m_won = false;
};
