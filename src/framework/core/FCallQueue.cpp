#include "framework/core/FCallQueue.h"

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
    return !m_records.empty();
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
    return std::exchange(m_records, {});
}
