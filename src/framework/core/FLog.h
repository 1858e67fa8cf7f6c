#pragma once

#include <fmt/core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// A named kind of log line. There are no levels; a channel is on or off. Any thread may write.
///
///     inline FLogChannel gameLog{"VLVO"};
///     gameLog.write("Bid {} of {}", bid, price);
class FLogChannel {
public:
    constexpr explicit FLogChannel(std::string_view name, bool active = true) : m_name(name), m_active(active) {}

    std::string_view name() const { return m_name; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    template <class... Args>
    void write(fmt::format_string<Args...> format, Args&&... args) const
    {
        if (isActive())
            writeLine(fmt::format(format, std::forward<Args>(args)...));
    }
    void writeLine(std::string_view text) const;

private:
    std::string_view m_name;
    std::atomic<bool> m_active;
};

/// A line that is written when it goes out of scope, with the time that has passed, unless that is too short to matter.
class FLogLine {
public:
    FLogLine(const FLogChannel& channel, std::string text, int thresholdMs);
    ~FLogLine();
    FLogLine(const FLogLine&) = delete;
    FLogLine& operator=(const FLogLine&) = delete;

private:
    const FLogChannel& m_channel;
    std::string m_text;
    int m_thresholdMs;
    std::int64_t m_start;
};

/// Sees every line beside the log stream, as the debug monitor does. Provided as a service.
class FLogListener {
public:
    virtual void onLogLine(const FLogChannel& channel, std::string_view text) = 0;

protected:
    ~FLogListener() = default;
};

/// Sends finished lines somewhere else than the standard error stream; an empty function restores that.
void setLogOutput(std::function<void(std::string_view line)> output);

inline FLogChannel frameworkLog{"Framework"};
