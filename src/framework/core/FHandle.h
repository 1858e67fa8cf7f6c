#pragma once

#include <memory>
#include <utility>

/// The counted reference through which shared objects are held.
template <class T>
using FHandle = std::shared_ptr<T>;

template <class T>
using FWeakHandle = std::weak_ptr<T>;

template <class T, class... Args>
FHandle<T> makeHandle(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

/// Makes every copy of each handle read what the other one held. Neither may be empty.
template <class T>
void exchangeObjects(const FHandle<T>& a, const FHandle<T>& b)
{
    if (a != b)
        std::swap(*a, *b);
}

/// Sole owner of an object that others may refer to: when the owner goes, their handles read empty.
template <class T>
class FOwnerHandle {
public:
    FOwnerHandle() = default;
    explicit FOwnerHandle(T object) : m_object(makeHandle<T>(std::move(object))) {}
    FOwnerHandle(FOwnerHandle&&) noexcept = default;
    FOwnerHandle& operator=(FOwnerHandle&&) noexcept = default;

    FWeakHandle<T> share() const { return m_object; }
    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object.get(); }
    explicit operator bool() const { return m_object != nullptr; }

private:
    FHandle<T> m_object;
};
