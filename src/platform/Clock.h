#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform {

/// The one source of time.
class Clock {
public:
    virtual ~Clock() = default;

    /// Milliseconds since the clock was made. Any thread may ask.
    virtual std::int64_t now() const = 0;
    /// The time of day, in seconds since the start of 1970 (UTC). It may jump when the user sets the system's clock.
    virtual std::int64_t secondsSince1970() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t now() const override { return (std::chrono::steady_clock::now() - m_start) / k_millisecond; }
    std::int64_t secondsSince1970() const override
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

private:
    static constexpr std::chrono::milliseconds k_millisecond{1};
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

/// Stands still until it is advanced. Its day starts where it is set, and moves on with it.
class ManualClock final : public Clock {
public:
    std::int64_t now() const override { return m_now; }
    std::int64_t secondsSince1970() const override { return m_day + m_now / 1000; }
    void advance(std::int64_t milliseconds) { m_now += milliseconds; }
    /// What `secondsSince1970` says now.
    void setSecondsSince1970(std::int64_t seconds) { m_day = seconds - m_now / 1000; }

private:
    std::atomic<std::int64_t> m_now = 0;
    std::atomic<std::int64_t> m_day = 0;
};

/// Longer than this between two readings of the clock by a thread that reads it all the time, the game was not running:
/// it was stopped, or the machine slept or stalled. Nobody could play or listen in that time, so it counts for nothing.
inline constexpr int k_stoppedGapMs = 1000;

/// The milliseconds from one reading of the clock to a later one, held at a day: a game stopped or minimised for weeks
/// must not read the gap as one that runs backwards once it is longer than an int, nor overflow the counts of time
/// that it is added to. Every check of a stall reads a day as it reads a second and more.
inline int millisecondsBetween(std::int64_t earlier, std::int64_t later)
{
    constexpr std::int64_t k_longestGap = std::int64_t{24} * 60 * 60 * 1000;
    return static_cast<int>(std::min(later - earlier, k_longestGap));
}

} // namespace platform
