#pragma once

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
};

class SystemClock final : public Clock {
public:
    std::int64_t now() const override { return (std::chrono::steady_clock::now() - m_start) / k_millisecond; }

private:
    static constexpr std::chrono::milliseconds k_millisecond{1};
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

/// Stands still until it is advanced.
class ManualClock final : public Clock {
public:
    std::int64_t now() const override { return m_now; }
    void advance(std::int64_t milliseconds) { m_now += milliseconds; }

private:
    std::atomic<std::int64_t> m_now = 0;
};

} // namespace platform
