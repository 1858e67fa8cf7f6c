#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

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

/// Whether a gap in which the game was not running counts for nothing, as it does for the game's own clocks: the
/// sounds then go on from where they were, rather than the whole gap being mixed at once and every sound that was
/// playing ending with it. A clock that moves only as a test or the robot moves it has no such gap, and a thread of
/// the game may read it seldom, so there every gap is time that was played.
enum class ClockGaps { k_leftOut, k_counted };

/// The frames that leave at a clock's pace from a start.
class FramesByClock {
public:
    explicit FramesByClock(ClockGaps gaps = ClockGaps::k_leftOut) : m_gaps(gaps) {}

    void start(std::int64_t now)
    {
        m_readAt = now;
        m_playedMs = 0;
    }
    std::int64_t read(std::int64_t now)
    {
        const int gap = millisecondsBetween(std::exchange(m_readAt, now), now);
        if (gap <= k_stoppedGapMs || m_gaps == ClockGaps::k_counted)
            m_playedMs += gap;
        return m_playedMs * SoundOutput::k_sampleRate / 1000;
    }

private:
    ClockGaps m_gaps;
    std::int64_t m_readAt = 0;
    std::int64_t m_playedMs = 0;
};

/// Plays nothing, at the pace of a clock.
class SilentSoundOutput : public SoundOutput {
public:
    explicit SilentSoundOutput(ClockGaps gaps = ClockGaps::k_leftOut) : m_played(gaps) {}

    bool open(const Clock& clock) override
    {
        m_clock = &clock;
        m_played.start(clock.now());
        return true;
    }
    int write(std::span<const std::int16_t>) override { return 0; }
    std::int64_t framesPlayed() override { return m_played.read(m_clock->now()); }
    bool isAudible() const override { return false; }

private:
    const Clock* m_clock = nullptr;
    FramesByClock m_played;
};

/// The machine's default sound device.
std::unique_ptr<SoundOutput> makeNativeSoundOutput();

} // namespace platform
