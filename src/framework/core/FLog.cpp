#include "framework/core/FLog.h"

#include "framework/core/FContext.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex outputMutex;
std::function<void(std::string_view)> logOutput;

std::int64_t logClock()
{
    const FContext* running = findContext();
    return running ? running->now() : 0;
}

} // namespace

void FLogChannel::writeLine(std::string_view text) const
{
    if (!isActive())
        return;
    if (auto* listener = findService<FLogListener>())
        listener->onLogLine(*this, text);

    const std::string line = fmt::format("{} [ @ {}]", text, logClock());
    const std::lock_guard lock(outputMutex);
    if (logOutput)
        logOutput(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

FLogLine::FLogLine(const FLogChannel& channel, std::string text, int thresholdMs)
    : m_channel(channel), m_text(std::move(text)), m_thresholdMs(thresholdMs), m_start(logClock())
{
}

FLogLine::~FLogLine()
{
    if (const std::int64_t elapsed = logClock() - m_start; elapsed >= m_thresholdMs)
        m_channel.write("{} - Operation time: {}ms", m_text, elapsed);
}

void setLogOutput(std::function<void(std::string_view line)> output)
{
    const std::lock_guard lock(outputMutex);
    logOutput = std::move(output);
}
