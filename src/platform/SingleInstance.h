#pragma once

#include "platform/Descriptor.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

/// Lets only one process of a user work on a data folder. The claim is a socket with no file behind it, so it ends
/// with its process, however that ends.
class SingleInstance {
public:
    enum Claim {
        k_first,      ///< This process may run.
        k_handedOver, ///< The running process has taken the command line.
        k_noAnswer,   ///< Another process holds the claim and does not answer.
    };

    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    /// Takes at most about a second. Two names of one folder, through a link or a "..", make one claim.
    Claim claim(const std::string& dataFolder, const std::string& commandLine);

    /// After a first claim, answers later starts on a thread of its own, whatever the process's other threads are
    /// busy with, for as long as `open` says so. A start that comes once it says no is left to wait for this process
    /// to end, and then runs: the claim holds until this object is gone.
    void answer(std::function<bool()> open);
    /// Ends the answers, and returns once `open` is asked no more.
    void stopAnswering();

    /// The command line of a later start that was answered, if there has been one. That process then ends.
    std::optional<std::string> poll();

private:
    void serve(const std::function<bool()>& open);

    Descriptor m_listener;
    std::mutex m_mutex;
    std::deque<std::string> m_commandLines;
    /// Wakes the answering thread to end it.
    Descriptor m_wake;
    std::jthread m_answerer;
};

} // namespace platform
