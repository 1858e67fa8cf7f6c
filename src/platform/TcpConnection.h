#pragma once

#include "platform/Descriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// An outgoing TCP connection. No call waits longer than the time it is given, the name lookup aside.
class TcpConnection {
public:
    /// Null when the host is unknown, refuses or does not answer.
    static std::unique_ptr<TcpConnection> connect(const std::string& host, std::uint16_t port, int timeoutMs);

    explicit TcpConnection(Descriptor socket) : m_socket(std::move(socket)) {}

    /// False when the other side has gone, or took nothing for that long.
    bool send(std::string_view bytes, int timeoutMs);

private:
    Descriptor m_socket;
};

} // namespace platform
