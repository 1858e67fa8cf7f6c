#include "game/menus/TitleScreen.h"

#include "game/app/VLVOOnlineUserInterface.h"

void TitleScreen::onUpdate(int /*elapsedMs*/)
{
    if (!getApplication().isPaused() && !std::exchange(m_leaveArmed, true))
        m_leaveTimer->after(1, queued(&TitleScreen::leave));
}

void TitleScreen::onPointerDown(const FPointerEvent& event)
{
    FScreen::onPointerDown(event);
    getApplication().showScreen(k_screenSplash);
}

void TitleScreen::leave()
{
    m_leaveTimer->stop();
    getApplication().sound().resetSoundChannels(m_signatureMusic);
    getApplication().showScreen(k_screenSplash);
}
