#include "framework/graphics/FGraphModule.h"
#include "game/screen/OverlayScreen.h"

namespace {

/// The host can be made quiet, but not mute.
constexpr int k_lowestVoiceVolume = 3;

} // namespace

void OverlayScreen::buildVolumeSliders()
{
    for (const Volume volume : {k_music, k_effects, k_voice}) {
        m_sliders.emplace_back(m_volumeTracks[volume], m_volumeFills[volume], m_volumeKnobs[volume]);
        const auto grab = [this, volume](FWidget& widget, const FPointerEvent& event) {
            if (!event.isPrimary())
                return;
            startDragging(volume);
            if (&widget == m_volumeTracks[volume].get())
                dragTo(widget.mapToScreen(event.position));
        };
        m_volumeKnobs[volume]->setPointerDownListener({grab, lifeWatch()});
        m_volumeTracks[volume]->setPointerDownListener({grab, lifeWatch()});
    }
}

void OverlayScreen::resetOptionsPanel()
{
    m_optionsLayer->setVisible(false);
    showFullScreenSetting();
}

void OverlayScreen::updateVolumeSliders()
{
    const GameSettings& settings = getApplication().settings();
    m_sliders[k_music].setValue(settings.musicVolume);
    m_sliders[k_effects].setValue(settings.sfxVolume);
    m_sliders[k_voice].setValue(settings.voiceVolume);
}

void OverlayScreen::onOptionsClicked(FButton&)
{
    if (!std::exchange(getApplication().flags().menuOpen, false))
        return;
    m_pauseMenuLayer->setVisible(false);
    m_optionsLayer->setVisible(true);
    m_optionsLayer->bringToFront();
}

void OverlayScreen::onOptionsDone(FButton&)
{
    getApplication().saveParams();
    getApplication().flags().menuOpen = m_menuHoldsPause;
    m_pauseMenuLayer->setVisible(m_menuHoldsPause);
    m_optionsLayer->setVisible(false);
    if (m_menuHoldsPause)
        setFocus(m_optionsButton);
}

void OverlayScreen::onToggleFullScreen(FButton&)
{
    VLVOOnlineUserInterface& application = getApplication();
    application.setFullScreen(!application.settings().fullScreen);
    showFullScreenSetting();
}

void OverlayScreen::showFullScreenSetting()
{
    m_fullScreenToggle->setSkin(getApplication().settings().fullScreen ? m_skinOn : m_skinOff);
}

void OverlayScreen::startDragging(Volume volume)
{
    m_draggedVolume = volume;
    service<FGraphModule>().clipCursor(getRect());
    getApplication().setCursor(getApplication().cursor(CursorType::k_grab));
}

void OverlayScreen::dragTo(FPoint position)
{
    VLVOOnlineUserInterface& application = getApplication();
    const int value = m_sliders[*m_draggedVolume].drag(position);
    switch (*m_draggedVolume) {
    case k_music: return application.setMusicVolume(value);
    case k_voice: return application.setVoiceVolume(std::max(value, k_lowestVoiceVolume));
    case k_effects:
        application.sound().replaySoundEffect(m_volumePreviewSound);
        return application.setEffectsVolume(value);
    }
}

void OverlayScreen::onPointerMove(const FPointerEvent& event)
{
    FScreen::onPointerMove(event);
    // A knob that cannot be seen is not moved, though it is still held.
    if (m_draggedVolume && m_optionsLayer->isVisible())
        dragTo(event.position);
}

void OverlayScreen::onPointerUp(const FPointerEvent& event)
{
    FScreen::onPointerUp(event);
    if (!std::exchange(m_draggedVolume, std::nullopt))
        return;
    service<FGraphModule>().releaseCursorClip();
    getApplication().restoreDefaultCursor();
}
