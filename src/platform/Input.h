#pragma once

#include <cstdint>

/// The codes in which mouse buttons and keys travel from the window to the screens.

enum class PointerButton { k_left = 8, k_right = 9, k_middle = 10 };

/// A typed character as its UTF-16 code, or one of the keys below.
using KeyCode = std::uint16_t;

enum : KeyCode {
    k_keyEnter = 0xE001,
    k_keyEscape,
    k_keyLeft,
    k_keyRight,
    k_keyUp,
    k_keyDown,
    k_keyPageUp,
    k_keyPageDown,
    k_keyBackspace,
    k_keyDelete,
    k_keyInsert,
    k_keyShift,
    k_keyControl,
    k_keyAlt,
    k_keyF1,
    k_keyF12 = k_keyF1 + 11,
    k_keyTab = 0xE021,
    k_keyShiftTab,
};

constexpr bool isCharacter(KeyCode key)
{
    return key < k_keyEnter || key > k_keyShiftTab;
}
