#include "framework/core/FGraphSceneObjectBase.h"

#include "framework/core/FCallQueue.h"
#include "framework/core/FModule.h"

bool FGraphSceneObjectBase::mustQueue() const
{
    const auto* queue = m_threadSafe ? findService<FCallQueue>() : nullptr;
    return queue && !queue->isOwner();
}

void FGraphSceneObjectBase::queueCall(std::function<void()> call) const
{
    service<FCallQueue>().postCall(std::move(call), lifeWatch());
}

FGraphSceneObjectBase::ReadLock::ReadLock(const FGraphSceneObjectBase& object)
{
    if (!object.mustQueue())
        return;
    m_lock = &service<FCallQueue>().sceneLock();
    m_lock->lock();
}

FGraphSceneObjectBase::ReadLock::~ReadLock()
{
    if (m_lock)
        m_lock->unlock();
}
