#include "game/widgets/PlayerWindow.h"

namespace {

constexpr int k_dimmed = 178;
constexpr int k_opaque = 255;
constexpr int k_fadeMs = 500;

} // namespace

PlayerWindow::PlayerWindow()
    : m_shade(makeChild<FRectangle>(FRect::at({}, k_screenSize), FColor::rgba(2, 10, 18, 0))),
      m_shadeFade(makeEffect<FFadeEffect>(m_shade))
{
    setRect(FRect::at({}, k_screenSize));
    setVisible(false);
    m_shadeFade->setCompletionListener(makeCallbackDelegate(*this, [this] { onShadeFaded(); }));
}

void PlayerWindow::onShadeFaded()
{
    // A copy, since the callback may give the shade another.
    const FCallback done = m_onShadeFaded;
    done();
}

void PlayerWindow::setMode(Mode mode)
{
    m_shadeFade->stop();
    if (m_mode != Mode::k_none)
        removeModeEffect();
    m_mode = mode;
    switch (m_mode) {
    case Mode::k_none: break;
    case Mode::k_darken: createModeOneEffect(); break;
    case Mode::k_clear: createModeTwoEffect(); break;
    }
}

void PlayerWindow::start()
{
    if (m_mode != Mode::k_none)
        fadeTo(m_targetAlpha);
}

void PlayerWindow::darkenFully()
{
    if (m_mode == Mode::k_darken)
        fadeTo(k_opaque);
}

void PlayerWindow::createModeOneEffect()
{
    prepareFade(0, k_dimmed, true);
}

void PlayerWindow::createModeTwoEffect()
{
    prepareFade(k_opaque, 0, false);
}

void PlayerWindow::removeModeEffect()
{
    m_shadeFade->stop();
    m_shade->setAlpha(0);
    setVisible(false);
}

void PlayerWindow::prepareFade(int fromAlpha, int toAlpha, bool blocksInput)
{
    m_shade->setAlpha(fromAlpha);
    m_targetAlpha = toAlpha;
    setIgnoreInput(!blocksInput);
    bringToFront();
}

void PlayerWindow::fadeTo(int alpha)
{
    setVisible(true);
    m_shadeFade->fadeTo(alpha, {k_fadeMs});
}
