#include "game/rounds/results/StandingsCount.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int k_ticksToLargest = 30;

} // namespace

StandingsCount::StandingsCount(std::vector<int> amounts)
    : m_amounts(std::move(amounts)),
      m_counting(m_amounts.size()),
      m_step(std::max(std::ranges::max(m_amounts) / k_ticksToLargest, 1))
{
    std::iota(m_counting.begin(), m_counting.end(), 0);
}

int StandingsCount::shownAmount(std::size_t contestant) const
{
    return std::min(m_count, m_amounts.at(contestant));
}

std::vector<StandingsCount::Finish> StandingsCount::takeFinishers()
{
    const auto isReached = [this](std::size_t contestant) { return m_amounts[contestant] <= m_count; };
    std::vector<Finish> finishers;
    for (const std::size_t contestant : m_counting) {
        if (isReached(contestant))
            finishers.push_back({contestant, m_counting.size() - finishers.size() - 1});
    }
    std::erase_if(m_counting, isReached);
    return finishers;
}

void StandingsCount::tick()
{
    m_count += m_step;
    for (const std::size_t contestant : m_counting)
        m_count = std::min(m_count, m_amounts[contestant]);
}
