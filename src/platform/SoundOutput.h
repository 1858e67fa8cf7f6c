#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <memory>
#include <span>

namespace platform {

/// Plays a queue of 16-bit stereo frames. Only the thread that opens it uses it.
class SoundOutput {
public:
    static constexpr int k_sampleRate = 44100;
    static constexpr int k_channels = 2;

    virtual ~SoundOutput() = default;

    /// False when there is no device to play on. An output that has no pace of its own keeps the clock's.
    virtual bool open(const Clock& clock) = 0;
    virtual void close() {}

    /// Adds interleaved frames to the end of the queue. Returns 0, or the device's error code.
    virtual int write(std::span<const std::int16_t> samples) = 0;
    /// The frames that have left the queue since it was opened. Asked often, as it is, it also watches the device.
    virtual std::int64_t framesPlayed() = 0;
    /// When false, it plays on without being written to.
    virtual bool isAudible() const { return true; }
};

/// Plays nothing, at the pace of a clock.
class SilentSoundOutput : public SoundOutput {
public:
    bool open(const Clock& clock) override
    {
        m_clock = &clock;
        m_openedAt = clock.now();
        return true;
    }
    int write(std::span<const std::int16_t>) override { return 0; }
    std::int64_t framesPlayed() override { return (m_clock->now() - m_openedAt) * k_sampleRate / 1000; }
    bool isAudible() const override { return false; }

private:
    const Clock* m_clock = nullptr;
    std::int64_t m_openedAt = 0;
};

/// The machine's default sound device.
std::unique_ptr<SoundOutput> makeNativeSoundOutput();

} // namespace platform
