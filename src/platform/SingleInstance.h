#pragma once

#include "platform/Descriptor.h"

#include <optional>
#include <string>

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

    /// Takes at most about a second.
    Claim claim(const std::string& dataFolder, const std::string& commandLine);

    /// The command line of a later start, if there has been one. That process then ends.
    std::optional<std::string> poll();

private:
    Descriptor m_listener;
};

} // namespace platform
