#pragma once

#include "framework/core/FCallTarget.h"

#include <concepts>
#include <functional>

/// A listener or callback. Calling it does nothing when it is empty or its target has gone, and it may be replaced
/// or destroyed while it runs. Copies compare equal.
template <class... Args>
class FDelegate {
public:
    FDelegate() = default;

    /// An empty function, or a null function pointer, makes an empty delegate.
    template <std::invocable<Args...> Function>
    requires(!std::same_as<Function, FDelegate>) FDelegate(Function function, FLifeWatch target = {})
        : m_target(std::move(target))
    {
        if (std::function<void(Args...)> callable(std::move(function)); callable)
            m_function = makeHandle<const std::function<void(Args...)>>(std::move(callable));
    }

    void operator()(Args... args) const
    {
        if (const auto function = m_function; function && m_target.isAlive())
            (*function)(std::forward<Args>(args)...);
    }

    explicit operator bool() const { return m_function && m_target.isAlive(); }
    friend bool operator==(const FDelegate& a, const FDelegate& b) { return a.m_function == b.m_function; }

    const FLifeWatch& target() const { return m_target; }

private:
    FHandle<const std::function<void(Args...)>> m_function;
    FLifeWatch m_target;
};

using FCallback = FDelegate<>;

/// Calls a member function at once, on the calling thread, for as long as the object lives.
template <std::derived_from<FCallTarget> Object, class Class, class... Args>
FDelegate<Args...> makeDelegate(Object& object, void (Class::*method)(Args...))
{
    return {[&object, method](Args... args) { (object.*method)(std::forward<Args>(args)...); }, object.lifeWatch()};
}

/// The same for a closure that refers to the object.
inline FCallback makeCallbackDelegate(const FCallTarget& object, std::function<void()> function)
{
    return {std::move(function), object.lifeWatch()};
}
