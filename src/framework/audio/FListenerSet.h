#pragma once

#include "framework/core/FDelegate.h"

#include <algorithm>
#include <vector>

/// Listeners, each once, in the order they came. They may add and remove listeners while they are being called.
template <class... Args>
class FListenerSet {
public:
    using Listener = FDelegate<Args...>;

    bool empty() const { return m_listeners.empty(); }

    void add(Listener listener)
    {
        std::erase_if(m_listeners, [](const Listener& old) { return !old; });
        if (std::ranges::find(m_listeners, listener) == m_listeners.end())
            m_listeners.push_back(std::move(listener));
    }
    void remove(const Listener& listener) { std::erase(m_listeners, listener); }

    void notifyListeners(Args... args) const
    {
        for (const Listener& listener : std::vector(m_listeners))
            listener(args...);
    }

private:
    std::vector<Listener> m_listeners;
};
