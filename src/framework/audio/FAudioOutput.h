#pragma once

#include "framework/audio/FMixContext.h"
#include "platform/SoundOutput.h"

class FMixLock;

/// Keeps 150 ms of the master group's mix queued on the sound device. Without a device it mixes by the clock, so
/// that sounds still end when they should.
class FAudioOutput {
public:
    static constexpr int k_queuedMs = 150;

    FAudioOutput(FMixLock& lock, platform::SoundOutput& device, const platform::Clock& clock);
    ~FAudioOutput();
    FAudioOutput(const FAudioOutput&) = delete;
    FAudioOutput& operator=(const FAudioOutput&) = delete;

    /// Mixes as many frames as the device has played since the last call.
    void refill();
    /// In how many milliseconds a frame of the mix is heard.
    int timeOfFrame(std::int64_t frame) const;

    /// To be read under the mix lock.
    const FMixContext& rootContext() const { return m_root; }

private:
    void mixPass(int frames);
    void write(std::span<const std::int16_t> samples);

    FMixLock& m_lock;
    platform::SilentSoundOutput m_noDevice;
    platform::SoundOutput& m_device;
    FMixContext m_root;
    std::int64_t m_played = 0;
};
