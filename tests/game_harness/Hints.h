#pragma once

#include "game/screen/OverlayScreen.h"

#include <gtest/gtest.h>

#include <initializer_list>

/// The hints that a screen has up, where the "?" button shows them: none of them lies over another, nor over the
/// middle of a control that the test names.
inline testing::AssertionResult hintsStandClear(const OverlayScreen& screen,
                                                std::initializer_list<const FWidget*> controls)
{
    const auto& popups = screen.popups();
    if (popups.empty())
        return testing::AssertionFailure() << "no hint is up";
    for (std::size_t first = 0; first < popups.size(); ++first) {
        const FRect hint = popups[first]->getRect();
        for (std::size_t second = first + 1; second < popups.size(); ++second)
            if (!hint.intersected(popups[second]->getRect()).isEmpty())
                return testing::AssertionFailure() << "hints " << first << " and " << second << " overlap";
        for (const FWidget* control : controls)
            if (hint.contains(control->mapToScreen(control->getCenter())))
                return testing::AssertionFailure() << "hint " << first << " covers " << control->describe();
    }
    return testing::AssertionSuccess();
}
