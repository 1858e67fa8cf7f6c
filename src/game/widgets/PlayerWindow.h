#pragma once

#include "framework/ui/effects/FFadeEffect.h"
#include "framework/ui/widgets/FRectangle.h"
#include "framework/ui/widgets/FWidgetContainer.h"

/// A shade over the whole screen: it dims the stage behind a message, and opens and closes a screen.
/// Each fade takes half a second, and `done` is its listener, in place of the last fade's.
class PlayerWindow final : public FWidgetContainer {
public:
    PlayerWindow();

    /// Comes to the front, and dims what is behind it. That takes no clicks any more.
    void createModeOneEffect(FCallback done = {});
    /// Goes on to black.
    void darkenFully(FCallback done = {});
    /// Comes to the front black, and fades to nothing. It lets the pointer through.
    void createModeTwoEffect(FCallback done = {});
    /// Goes at once, and tells nobody.
    void removeModeEffect();

private:
    void begin(int alpha, bool blocksInput);
    void fadeTo(int alpha, FCallback done);

    FHandle<FRectangle> m_shade;
    FHandle<FFadeEffect> m_shadeFade;
};
