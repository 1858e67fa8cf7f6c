#include "framework/core/FCallQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

FCallQueue::Ownership::Ownership(FCallQueue& queue) : m_queue(queue)
{
    m_queue.m_sceneLock.lock();
    m_previous = m_queue.m_owner.exchange(std::this_thread::get_id());
}

FCallQueue::Ownership::~Ownership()
{
    m_queue.m_owner = m_previous;
    m_queue.m_sceneLock.unlock();
}

FCallQueue::Hold::Hold(FCallQueue& queue) : m_queue(queue)
{
    const std::lock_guard lock(m_queue.m_mutex);
    m_queue.m_heldFrom = m_queue.m_records.size();
}

FCallQueue::Hold::~Hold()
{
    {
        const std::lock_guard lock(m_queue.m_mutex);
        m_queue.m_heldFrom = k_noHold;
    }
    m_queue.m_wakeUp();
}

void FCallQueue::postCall(std::function<void()> call, FLifeWatch target)
{
    {
        const std::lock_guard lock(m_mutex);
        m_records.push_back({std::move(call), std::move(target)});
    }
    m_wakeUp();
}

bool FCallQueue::hasPendingCalls() const
{
    const std::lock_guard lock(m_mutex);
    return std::min(m_heldFrom, m_records.size()) > 0;
}

void FCallQueue::replay()
{
    const Ownership ownership(*this);
    for (std::deque<Record> records = takeRecords(); !records.empty(); records.pop_front())
        if (records.front().target.isAlive())
            records.front().call();
}

std::deque<FCallQueue::Record> FCallQueue::takeRecords()
{
    const std::lock_guard lock(m_mutex);
    if (m_heldFrom == k_noHold)
        return std::exchange(m_records, {});
    // Under a hold, whatever is posted from now on comes after the calls taken here.
    const auto end = m_records.begin() + static_cast<std::ptrdiff_t>(std::min(m_heldFrom, m_records.size()));
    std::deque<Record> ready(std::make_move_iterator(m_records.begin()), std::make_move_iterator(end));
    m_records.erase(m_records.begin(), end);
    m_heldFrom = 0;
    return ready;
}

void FCallQueue::discardPendingCalls()
{
    std::deque<Record> all;
    {
        const std::lock_guard lock(m_mutex);
        all = std::exchange(m_records, {});
        if (m_heldFrom != k_noHold)
            m_heldFrom = 0;
    }
}
