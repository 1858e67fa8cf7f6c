#pragma once

#include "framework/ui/screen/FScreen.h"
#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

/// Whether a widget stands whole on the screen, or out of it: the screen's edge does not cut it.
inline testing::AssertionResult wholeOrOutOfTheScreen(const FWidget& widget)
{
    const FRect rect = widget.screenRect();
    const FRect shown = rect.intersected(FRect::at({0, 0}, k_screenSize));
    if (!shown.isEmpty() && shown != rect)
        return testing::AssertionFailure()
               << shown.width() << " by " << shown.height() << " shown of " << rect.width() << " by " << rect.height();
    return testing::AssertionSuccess();
}

/// The same in every view of the screen.
inline testing::AssertionResult wholeOrOutInEveryView(GameRun& game, FScreen& screen, const FWidget& widget)
{
    for (int view = 0; view < screen.getViewCount(); ++view) {
        game.run([&] { screen.setView(view); });
        if (testing::AssertionResult result = wholeOrOutOfTheScreen(widget); !result)
            return result << " in view " << view;
    }
    return testing::AssertionSuccess();
}
