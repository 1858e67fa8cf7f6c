#pragma once

#include "framework/ui/effects/FFadeEffect.h"
#include "framework/ui/widgets/FRectangle.h"
#include "framework/ui/widgets/FWidgetContainer.h"

/// A shade over the whole screen: it dims the stage behind a message, and opens and closes a screen.
/// The owner sets its mode and its fade callback, then starts it; each fade takes half a second.
///
///     m_playerWindow->setMode(PlayerWindow::Mode::k_darken);
///     m_playerWindow->setFadeCallback(queued(&MyScreen::showMessage));
///     m_playerWindow->start();
class PlayerWindow final : public FWidgetContainer {
public:
    enum class Mode {
        k_none,   ///< Nothing to see.
        k_darken, ///< Comes to the front and dims what is behind it, which then takes no clicks.
        k_clear,  ///< Comes to the front black and fades to nothing, letting the pointer through.
    };

    PlayerWindow();

    /// Drops the fade of the mode before, without telling anybody, and readies the new one.
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    /// Runs at the end of every fade, until it is replaced.
    void setFadeCallback(FCallback done) { m_onShadeFaded = std::move(done); }
    /// Shows the shade and runs the fade of its mode. With no mode, nothing.
    void start();
    /// A dimmed shade goes on to black. In any other mode, nothing.
    void darkenFully();

private:
    void createModeOneEffect();
    void createModeTwoEffect();
    void removeModeEffect();
    void prepareFade(int fromAlpha, int toAlpha, bool blocksInput);
    void fadeTo(int alpha);
    void onShadeFaded();

    Mode m_mode = Mode::k_none;
    int m_targetAlpha = 0;
    FHandle<FRectangle> m_shade;
    FHandle<FFadeEffect> m_shadeFade;
    FCallback m_onShadeFaded;
};
