#pragma once

#include "platform/Geometry.h"
#include "platform/Input.h"

/// Screens keep state for this many pointers. The mouse is pointer 0.
inline constexpr int k_pointerCount = 4;

/// Buttons that other pointing devices have beside those of a mouse.
inline constexpr PointerButton k_buttonPadLeft{0};
inline constexpr PointerButton k_buttonPadRight{1};
inline constexpr PointerButton k_buttonPadUp{2};
inline constexpr PointerButton k_buttonPadDown{3};
inline constexpr PointerButton k_buttonSelect{6};
inline constexpr PointerButton k_buttonTouch{13};
inline constexpr PointerButton k_buttonTrigger{19};

/// Whether two button codes mean the same: some buttons go by two codes.
constexpr bool isSameButton(int a, int b)
{
    const auto arePair = [=](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    return a == b || arePair(6, 8) || arePair(4, 17) || arePair(5, 18);
}

/// What a pointer did. A widget gets the position in the coordinates of its own rectangle, that is its parent's.
struct FPointerEvent {
    FPoint position;
    PointerButton button = PointerButton::k_left; ///< Of a press or a release.
    int pointer = 0;
    /// The pointer has not moved: it is told again after a frame, in which something may have come under it or gone.
    /// Only a widget that it now meets or leaves hears of it, as of a move.
    bool still = false;
    bool doubleClick = false; ///< A press that is the second of a double click.

    /// Whether the button is one that clicks and drags.
    constexpr bool isPrimary() const
    {
        return isSameButton(static_cast<int>(button), static_cast<int>(k_buttonSelect)) || button == k_buttonTouch ||
               button == k_buttonTrigger;
    }
    constexpr FPointerEvent at(FPoint elsewhere) const { return {elsewhere, button, pointer, still, doubleClick}; }
};
