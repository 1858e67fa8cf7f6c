#include "game/pricing/merlin/MerlinRules.h"

#include "framework/core/FRandom.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct TicketRun {
    int value;
    int count;
    bool hasSecondChance;
};
constexpr std::array<TicketRun, 7> k_ticketRuns{{
    {10000, 2, false},
    {5000, 3, false},
    {1000, 5, false},
    {500, 10, true},
    {250, 10, true},
    {100, 10, true},
    {50, 10, true},
}};

} // namespace

int merlinFalsePrice(int price, FRandom& random)
{
    if (const std::optional<int> drawn = drawFalsePrice(price, random, k_merlinPriceBounds))
        return *drawn;
    return std::clamp(price / 2, k_merlinPriceBounds.low, k_merlinPriceBounds.high);
}

MerlinBoard dealMerlinBoard(FRandom& random)
{
    // The tickets in the order they are dealt, and which of them are marked: one drawn in each run of ten.
    std::vector<BoardHole> tickets;
    for (const TicketRun& run : k_ticketRuns) {
        const int marked = run.hasSecondChance ? random.random(0, run.count - 1) : -1;
        for (int ticket = 0; ticket < run.count; ++ticket)
            tickets.push_back({run.value, ticket == marked});
    }
    std::vector<std::size_t> empty(k_merlinHoles);
    for (std::size_t hole = 0; hole < k_merlinHoles; ++hole)
        empty[hole] = hole;
    MerlinBoard board{};
    for (const BoardHole& ticket : tickets) {
        const std::size_t pick = random.index(empty.size());
        board[empty[pick]] = ticket;
        empty.erase(empty.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return board;
}

std::optional<std::size_t> merlinHoleAt(FPoint point, FSize cell)
{
    for (std::size_t hole = 0; hole < k_merlinHoles; ++hole) {
        const int left = static_cast<int>(hole) % k_merlinColumns * cell.width;
        const int top = static_cast<int>(hole) / k_merlinColumns * cell.height;
        if (point.x >= left && point.x <= left + cell.width && point.y >= top && point.y <= top + cell.height)
            return hole;
    }
    return std::nullopt;
}

MerlinPunches::Punch MerlinPunches::punch(const BoardHole& ticket)
{
    m_total = std::exchange(m_adding, false) ? m_total + ticket.value : ticket.value;
    Punch punch{.next = Next::k_choice};
    if (ticket.secondChance) {
        ++m_secondChances;
        m_adding = true;
        punch.next = Next::k_secondChance;
    } else if (--m_chips <= 0) {
        punch.next = Next::k_lastTicket;
    }
    punch.letDown = m_total < m_best || (m_total == m_best && m_total == 50);
    if (!punch.letDown)
        m_best = m_total;
    return punch;
}

void MerlinPunches::tryAgain()
{
    m_secondChances = 0;
    m_adding = false;
}

MerlinOutcome merlinOutcome(int total)
{
    if (total >= k_merlinBigWin)
        return {.won = true, .grade = Grade::k_win, .bigWin = true};
    if (total > 0)
        return {.won = true, .grade = Grade::k_neutral};
    return {};
}
