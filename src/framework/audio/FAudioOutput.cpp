#include "framework/audio/FAudioOutput.h"

#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FMixLock.h"
#include "framework/core/FDebug.h"

#include <algorithm>

namespace {

constexpr int k_rate = platform::SoundOutput::k_sampleRate;
constexpr int k_channels = platform::SoundOutput::k_channels;
constexpr int k_queuedFrames = k_rate * FAudioOutput::k_queuedMs / 1000;
/// What a device is taken to add after the queue.
constexpr int k_deviceDelayFrames = k_rate / 10;

} // namespace

FAudioOutput::FAudioOutput(FMixLock& lock, platform::SoundOutput& device, const platform::Clock& clock)
    : m_lock(lock), m_device(device.open(clock) ? device : m_noDevice)
{
    m_noDevice.open(clock);
    const std::vector<std::int16_t> silence(k_queuedFrames * k_channels);
    m_root.output = makeHandle<FAudioBuffer>(silence, k_channels, k_rate);
    m_root.range = makeHandle<FMixRange>();
    m_root.clock = makeHandle<FAudioClock>();
    m_root.clock->timeOfFrame = [this](std::int64_t frame) { return timeOfFrame(frame); };
    m_root.volume = m_device.isAudible() ? k_unityVolume : 0;
    m_lock.masterGroup()->attach(m_root);
    write(silence);
}

FAudioOutput::~FAudioOutput()
{
    m_device.close();
}

void FAudioOutput::refill()
{
    m_played = m_device.framesPlayed();
    while (m_root.clock->count < m_played)
        mixPass(static_cast<int>(std::min<std::int64_t>(m_played - m_root.clock->count, k_queuedFrames)));
}

int FAudioOutput::timeOfFrame(std::int64_t frame) const
{
    return static_cast<int>((frame - m_played + k_queuedFrames + k_deviceDelayFrames) * 1000 / k_rate);
}

void FAudioOutput::mixPass(int frames)
{
    FAudioBuffer& output = *m_root.output;
    {
        const std::lock_guard guard(m_lock);
        m_root.range->set(0, frames);
        m_root.visitedCount = 0;
        m_root.playingCount = 0;
        m_lock.masterGroup()->mix(m_root);
        m_root.clock->count += frames;
    }
    if (!m_device.isAudible())
        return;
    output.wake();
    write(std::span(std::get<std::vector<std::int16_t>>(output.samples())).first(frames * k_channels));
}

void FAudioOutput::write(std::span<const std::int16_t> samples)
{
    if (const int error = m_device.write(samples))
        FDebug::Failure(FMessage::k_soundDriver).raise("Sound output write ({})", error);
}
