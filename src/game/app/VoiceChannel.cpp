#include "game/app/VoiceChannel.h"

#include "framework/audio/FSample.h"

namespace {

constexpr int k_breathMs = 50;

} // namespace

void VoiceChannel::play(const FHandle<FSample>& clip)
{
    m_ended = makeHandle<std::atomic<bool>>(!clip);
    m_msSinceEnd = 0;
    m_channel->setTrackSample({});
    if (!clip)
        return;
    m_channel->loadSampleOnTrack(clip);
    m_channel->addTrackListener([ended = m_ended](const FSample*) { *ended = true; });
    m_channel->resumeTrack();
}

void VoiceChannel::stop()
{
    skip();
    m_armed = false;
}

void VoiceChannel::setEndHandler(FCallback handler)
{
    m_endHandler = std::move(handler);
    m_armed = static_cast<bool>(m_endHandler);
}

void VoiceChannel::update(int elapsedMs)
{
    if (!m_armed || !*m_ended)
        return;
    m_msSinceEnd += elapsedMs;
    if (m_msSinceEnd < k_breathMs)
        return;
    m_armed = false;
    m_endHandler();
}
