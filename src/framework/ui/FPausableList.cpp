#include "framework/ui/FPausableList.h"

#include <utility>

void FPausableList::add(FWatched<FGraphSceneObjectBase> object)
{
    const std::lock_guard lock(m_mutex);
    // The dead are swept out whenever the list would have to grow.
    if (m_entries.size() == m_entries.capacity())
        std::erase_if(m_entries, [](const Entry& entry) { return !entry.object; });
    m_entries.push_back({std::move(object)});
}

void FPausableList::setPaused(bool paused)
{
    const std::lock_guard lock(m_mutex);
    for (Entry& entry : m_entries) {
        if (!entry.object || std::exchange(entry.held, paused) == paused)
            continue;
        if (paused)
            entry.object->addPause();
        else
            entry.object->removePause();
    }
}
