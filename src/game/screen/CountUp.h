#pragma once

#include <algorithm>
#include <utility>

/// Deals an amount out in ticks of a tenth of it, and a last one for what the division leaves.
class CountUp {
public:
    static constexpr int k_tickMs = 100;

    explicit CountUp(int amount = 0) : m_remaining(amount), m_step(std::max(amount / 10, 1)) {}

    bool isDone() const { return m_remaining <= 0; }
    int takeStep()
    {
        const int step = std::min(m_step, m_remaining);
        m_remaining -= step;
        return step;
    }
    int takeRest() { return std::exchange(m_remaining, 0); }

private:
    int m_remaining;
    int m_step;
};
