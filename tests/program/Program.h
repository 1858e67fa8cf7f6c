#pragma once

#include "support/TemporaryFolder.h"

#include <fmt/core.h>

#include <chrono>
#include <functional>
#include <thread>

/// The real program, with its threads, its window and a home of its own. It uses the display that DISPLAY names.
class Program {
public:
    ~Program() { m_home.run("[ -e status ] || [ ! -e pid ] || kill -KILL $(cat pid) || true"); }

    const TemporaryFolder& home() const { return m_home; }
    std::string dataFolder() const { return m_home.path("data/Corvane/VLVOOnline"); }

    /// A shell command that runs the program in this home, without a sound device. The home's path may hold spaces.
    std::string command(const std::string& program = VALUVIO_PROGRAM) const
    {
        return fmt::format(
            "env XDG_DATA_HOME='{0}/data' XDG_CONFIG_HOME='{0}/config' SDL_AUDIODRIVER=none LC_ALL=C {1}",
            m_home.path(), program);
    }

    /// After a run before it has reported its end, which may come well after its process and its window have gone.
    void start(const std::string& program = VALUVIO_PROGRAM)
    {
        // Otherwise that run's status could come in after it is cleared here, and be taken for this one's end.
        waitUntil([this] { return holds("[ ! -e pid ] || [ -e status ]"); });
        // The log is made before the pid is written, so that whoever sees the pid can read the log.
        m_home.run(fmt::format("rm -f pid status log; : >log; ({} >>log 2>&1 & echo $! >pid; wait $!; echo $? >done; "
                               "mv done status) >/dev/null 2>&1 &",
                               command(program)));
        waitUntil([this] { return holds("[ -s pid ]"); });
    }

    void signal(std::string_view name) const { m_home.run(fmt::format("kill -{} $(cat pid)", name)); }
    std::string log() const { return m_home.run("cat log"); }
    bool waitForLog(std::string_view text) const
    {
        return waitUntil([&] { return log().find(text) != std::string::npos || holds("[ -e status ]"); }) &&
               log().find(text) != std::string::npos;
    }
    bool hasEnded() const { return holds("[ -e status ]"); }
    /// -1 if it does not end.
    int exitCode() const
    {
        return waitUntil([this] { return holds("[ -e status ]"); }) ? std::stoi(m_home.run("cat status")) : -1;
    }

    /// The limit is there only so that a hang ends; it is far above what a sanitized build on a busy machine takes.
    static bool waitUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

private:
    bool holds(const std::string& test) const { return m_home.run(test + " && printf yes || true") == "yes"; }

    TemporaryFolder m_home;
};
