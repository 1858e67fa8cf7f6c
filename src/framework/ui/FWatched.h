#pragma once

#include "framework/core/FCallTarget.h"

#include <concepts>

/// Points at an object without keeping it alive, and reads null once the object has gone. It is made from a handle,
/// a pointer or a reference, so a function that takes one accepts whichever the caller has.
template <class T>
class FWatched {
public:
    FWatched() = default;
    FWatched(std::nullptr_t) {}

    template <std::derived_from<T> Object>
    FWatched(Object* object) : m_object(object), m_life(object ? object->lifeWatch() : FLifeWatch())
    {
    }
    template <std::derived_from<T> Object>
    FWatched(Object& object) : FWatched(&object)
    {
    }
    template <std::derived_from<T> Object>
    FWatched(const FHandle<Object>& object) : FWatched(object.get())
    {
    }

    T* get() const { return m_life.isAlive() ? m_object : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* m_object = nullptr;
    FLifeWatch m_life;
};
