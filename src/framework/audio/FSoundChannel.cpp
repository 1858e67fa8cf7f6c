#include "framework/audio/FSoundChannel.h"

#include "framework/audio/FMixLock.h"
#include "framework/audio/FVoice.h"
#include "framework/audio/FVolumeControl.h"

FSoundChannel::FSoundChannel(FHandle<FMixLock> lock, FHandle<FAudioGroup> group)
    : m_lock(std::move(lock)), m_group(std::move(group))
{
    const std::lock_guard guard(*m_lock);
    m_entry = m_group->addTrack();
}

FSoundChannel::~FSoundChannel()
{
    const std::lock_guard guard(*m_lock);
    m_group->removeEntry(m_entry);
}

void FSoundChannel::pauseTrack()
{
    const std::lock_guard guard(*m_lock);
    track().setTrackPaused(true);
}

void FSoundChannel::resumeTrack()
{
    const std::lock_guard guard(*m_lock);
    track().setTrackPaused(false);
}

bool FSoundChannel::isTrackPaused() const
{
    const std::lock_guard guard(*m_lock);
    return track().isTrackPaused();
}

void FSoundChannel::setTrackSample(FHandle<FAudioSource> source)
{
    track().setSample(std::move(source), *m_lock);
}

void FSoundChannel::loadSampleOnTrack(FHandle<FAudioSource> source)
{
    if (source)
        source->ensureLoaded();
    setTrackSample(std::move(source));
}

FHandle<FAudioSource> FSoundChannel::trackSample() const
{
    const std::lock_guard guard(*m_lock);
    return track().sample();
}

void FSoundChannel::setTrackVolume(int volume)
{
    const std::lock_guard guard(*m_lock);
    volumeControl().setVolume(volume);
}

void FSoundChannel::fadeTrackVolume(int volume, int milliseconds)
{
    const std::lock_guard guard(*m_lock);
    volumeControl().fadeTo(volume, milliseconds);
}

int FSoundChannel::trackVolume() const
{
    const std::lock_guard guard(*m_lock);
    return volumeControl().volume();
}

void FSoundChannel::addVolumeListener(FVolumeListener listener)
{
    const std::lock_guard guard(*m_lock);
    volumeControl().volumeListeners.add(std::move(listener));
}

void FSoundChannel::addTrackListener(FTrackListener listener)
{
    const std::lock_guard guard(*m_lock);
    if (FVoice* voice = track().voice())
        voice->endListeners.add(std::move(listener));
}

void FSoundChannel::removeTrackListener(const FTrackListener& listener)
{
    const std::lock_guard guard(*m_lock);
    if (FVoice* voice = track().voice())
        voice->endListeners.remove(listener);
}

FAudioTrack& FSoundChannel::track() const
{
    return m_entry->track;
}

FVolumeControl& FSoundChannel::volumeControl() const
{
    return *m_entry->context.volumeControl;
}
