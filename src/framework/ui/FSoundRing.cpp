#include "framework/ui/FSoundRing.h"

#include "framework/audio/FSample.h"
#include "framework/audio/FSoundModule.h"

void FSoundRing::play(const FHandle<FSample>& sound)
{
    auto* sounds = findService<FSoundModule>();
    if (!sounds || !sound)
        return;
    FHandle<FSoundChannel>& next = m_channels[m_next];
    m_next = (m_next + 1) % k_size;
    if (!next)
        next = sounds->createChannel();
    next->setTrackVolume(m_volume);
    next->loadSampleOnTrack(sound);
    next->resumeTrack();
}

void FSoundRing::setVolume(int volume)
{
    m_volume = volume;
    for (const FHandle<FSoundChannel>& each : m_channels) {
        if (each)
            each->setTrackVolume(volume);
    }
}

void FSoundRing::pauseAll()
{
    for (const FHandle<FSoundChannel>& each : m_channels) {
        if (each)
            each->pauseTrack();
    }
}
