#pragma once

#include <vector>

/// Counts the contestants' winnings up side by side, at one pace, so that the smallest is reached first. That is the
/// ranking: among equals, the earlier contestant gets the worse place.
class StandingsCount {
public:
    struct Finish {
        std::size_t contestant;
        std::size_t place; ///< 0 is the first.
    };

    explicit StandingsCount(std::vector<int> amounts);

    int shownAmount(std::size_t contestant) const;
    /// Those whose amount has been reached since the last call, worst place first.
    std::vector<Finish> takeFinishers();
    /// One step on, but never past somebody's amount.
    void tick();
    bool isDone() const { return m_counting.empty(); }

private:
    std::vector<int> m_amounts;
    std::vector<std::size_t> m_counting;
    int m_step;
    int m_count = 0;
};
