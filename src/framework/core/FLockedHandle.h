#pragma once

#include "framework/core/FHandle.h"

#include <mutex>

/// A handle whose object is reached only under a lock that all copies share. A thread may take the lock again.
template <class T>
class FLockedHandle {
public:
    /// Holds the lock, and the object, for as long as it lives.
    class Access {
    public:
        T& operator*() const { return *m_object; }
        T* operator->() const { return m_object.get(); }

    private:
        friend FLockedHandle;
        explicit Access(const FLockedHandle& handle)
            : m_object(handle.m_object), m_mutex(handle.m_mutex), m_lock(*m_mutex)
        {
        }

        FHandle<T> m_object;
        FHandle<std::recursive_mutex> m_mutex;
        std::unique_lock<std::recursive_mutex> m_lock;
    };

    FLockedHandle() = default;
    explicit FLockedHandle(FHandle<T> object) : m_object(std::move(object)), m_mutex(makeHandle<std::recursive_mutex>())
    {
    }

    Access lock() const { return Access(*this); }
    /// Locks for the length of one expression.
    Access operator->() const { return lock(); }
    explicit operator bool() const { return m_object != nullptr; }

private:
    FHandle<T> m_object;
    FHandle<std::recursive_mutex> m_mutex;
};
