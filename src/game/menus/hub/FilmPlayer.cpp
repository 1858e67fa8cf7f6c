#include "game/menus/hub/FilmPlayer.h"

#include "bindings/HubScreenBinding.h"
#include "game/app/VLVOOnlineUserInterface.h"

FilmPlayer::FilmPlayer(HubScreenBinding& hub, const FHandle<FImage>& screen, std::function<void()> onEnd)
    : m_hub(hub), m_animator(hub.makeEffect<FrameAnimator>())
{
    m_animator->attachTo(screen);
    m_animator->setCompletionListener(hub.queued(std::move(onEnd)));
}

void FilmPlayer::play(FHandle<FVideoAsset> film, const FHandle<FSample>& sound)
{
    m_animator->setSource(std::move(film));
    m_animator->play();
    getApplication().sound().stopMusic();
    getApplication().sound().playSpeech(sound);
}

void FilmPlayer::stop()
{
    m_animator->setSource(nullptr);
    getApplication().sound().stopAllSoundsButMusic();
    getApplication().sound().playMusic(m_hub.m_hubMusic);
}
