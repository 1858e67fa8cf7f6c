#pragma once

#include "framework/ui/screen/FScreen.h"
#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

/// Whether a widget of the set stands whole on the screen in every view of the screen, or out of it: no view cuts it at
/// an edge.
inline testing::AssertionResult wholeOrOutInEveryView(GameRun& game, FScreen& screen, const FWidget& widget)
{
    const FRect whole = FRect::at({0, 0}, k_screenSize);
    for (int view = 0; view < screen.getViewCount(); ++view) {
        game.run([&] { screen.setView(view); });
        const FRect rect = widget.screenRect();
        const FRect shown = rect.intersected(whole);
        if (!shown.isEmpty() && shown != rect)
            return testing::AssertionFailure() << "view " << view << " shows " << shown.width() << " by "
                                               << shown.height() << " of " << rect.width() << " by " << rect.height();
    }
    return testing::AssertionSuccess();
}
