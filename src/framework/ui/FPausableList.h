#pragma once

#include "framework/core/FGraphSceneObjectBase.h"
#include "framework/ui/FWatched.h"

#include <mutex>
#include <vector>

/// The effects, timers and stages that stand still while the game is paused. An object leaves the list when it dies.
class FPausableList {
public:
    /// One that is added during a pause is not held by that pause: it belongs to what the pause shows.
    void add(FWatched<FGraphSceneObjectBase> object);
    /// Under the scene lock. Pausing twice is pausing once.
    void setPaused(bool paused);

private:
    struct Entry {
        FWatched<FGraphSceneObjectBase> object;
        bool held = false;
    };

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
};
