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
}

void PlayerWindow::createModeOneEffect(FCallback done)
{
    begin(0, true);
    fadeTo(k_dimmed, std::move(done));
}

void PlayerWindow::darkenFully(FCallback done)
{
    setIgnoreInput(false);
    fadeTo(k_opaque, std::move(done));
}

void PlayerWindow::createModeTwoEffect(FCallback done)
{
    begin(k_opaque, false);
    fadeTo(0, std::move(done));
}

void PlayerWindow::removeModeEffect()
{
    m_shadeFade->stop();
    m_shade->setAlpha(0);
    setVisible(false);
}

void PlayerWindow::begin(int alpha, bool blocksInput)
{
    m_shade->setAlpha(alpha);
    setIgnoreInput(!blocksInput);
    bringToFront();
}

void PlayerWindow::fadeTo(int alpha, FCallback done)
{
    setVisible(true);
    m_shadeFade->setCompletionListener(std::move(done));
    m_shadeFade->fadeTo(alpha, {k_fadeMs});
}
