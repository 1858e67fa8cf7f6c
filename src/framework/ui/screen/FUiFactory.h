#pragma once

#include "framework/core/FHandle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <type_traits>

class FScreen;
class FWidget;

/// The number of a screen. The game gives it as a value of its own enum.
struct FScreenId {
    constexpr FScreenId(int number) : value(number) {}
    template <class Enum>
    requires std::is_enum_v<Enum>
    constexpr FScreenId(Enum id) : value(static_cast<int>(id)) {}

    int value;
};

/// How the framework makes the classes that only the game knows: screens by their id, and the widgets of screen
/// files by their type hash. It knows the framework's own widgets from the start.
class FUiFactory {
public:
    FUiFactory();

    void addScreen(FScreenId id, std::function<FHandle<FScreen>()> make) { m_screens[id.value] = std::move(make); }
    template <class Screen>
    void addScreen(FScreenId id)
    {
        addScreen(id, [] { return makeHandle<Screen>(); });
    }

    template <class Widget>
    void addWidget(std::uint32_t type)
    {
        m_widgets[type] = [] { return makeHandle<Widget>(); };
    }

    bool hasScreen(FScreenId id) const { return m_screens.contains(id.value); }
    void removeScreen(FScreenId id) { m_screens.erase(id.value); }
    /// An id or a hash that has not been added is a failure.
    FHandle<FScreen> createScreen(FScreenId id) const;
    FHandle<FWidget> createWidget(std::uint32_t type) const;

private:
    std::map<int, std::function<FHandle<FScreen>()>> m_screens;
    std::map<std::uint32_t, std::function<FHandle<FWidget>()>> m_widgets;
};
