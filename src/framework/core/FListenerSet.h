#pragma once

#include "framework/core/FDelegate.h"

#include <algorithm>
#include <vector>

/// Listeners that are told in the order they were added, each at most once. They may change the set while they are
/// told: one that is added waits for the next time, and one that is removed is not called.
template <class... Args>
class FListenerSet : private FCallTarget {
public:
    using Listener = FDelegate<Args...>;

    bool empty() const { return m_listeners.empty(); }

    void add(Listener listener)
    {
        std::erase_if(m_listeners, [](const Listener& old) { return !old; });
        if (listener && !contains(listener))
            m_listeners.push_back(std::move(listener));
    }
    void remove(const Listener& listener) { std::erase(m_listeners, listener); }
    void clear() { m_listeners.clear(); }

    void notifyListeners(Args... args) const
    {
        const FLifeWatch set = lifeWatch();
        for (const Listener& listener : std::vector(m_listeners)) {
            if (set.isAlive() && contains(listener))
                listener(args...);
        }
    }

private:
    bool contains(const Listener& listener) const
    {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }

    std::vector<Listener> m_listeners;
};
