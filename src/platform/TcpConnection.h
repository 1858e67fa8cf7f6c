#pragma once

#include "platform/Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// Why a socket call failed. The numbers are kept in logs and tests: do not renumber.
enum class SocketError {
    k_noMemory = 0,
    k_tooManyFiles = 1,
    k_addressInUse = 2,
    k_addressNotAvailable = 3,
    k_networkDown = 4,
    k_networkUnreachable = 5,
    k_networkReset = 6,
    k_connectionAborted = 7,
    k_connectionReset = 8,
    k_noBuffers = 9,
    k_timedOut = 10,
    k_refused = 11,
    k_hostDown = 12,
    k_hostUnreachable = 13,
    k_unknownHost = 14,
    k_notStarted = 15,
    k_other = 16,
    k_none = 17,
};

/// A TCP connection, made by `connect` or by a listener. No call waits longer than the time it is given, the name
/// lookup aside.
class TcpConnection {
public:
    /// What `receive` returns when nothing came in time.
    static constexpr std::ptrdiff_t k_nothingYet = -1;

    /// Null when the host is unknown, refuses or does not answer; `error`, if given, then says which.
    static std::unique_ptr<TcpConnection> connect(const std::string& host, std::uint16_t port, int timeoutMs,
                                                  SocketError* error = nullptr);

    explicit TcpConnection(Descriptor socket) : m_socket(std::move(socket)) {}

    /// False when the other side has gone, or took nothing for that long.
    bool send(std::string_view bytes, int timeoutMs);

    /// The count of bytes read into the buffer, at most its size; 0 once the other side has closed or the
    /// connection has failed, at once and on every later call; `k_nothingYet` when nothing came for that long.
    std::ptrdiff_t receive(std::span<char> buffer, int timeoutMs);

private:
    Descriptor m_socket;
    bool m_ended = false;
};

/// A socket that waits for connections on one address of this machine.
class TcpListener {
public:
    /// Port 0 takes any free port. Null when the address cannot be had; `error`, if given, then says why.
    static std::unique_ptr<TcpListener> listen(const std::string& host, std::uint16_t port, int backlog,
                                               SocketError* error = nullptr);

    TcpListener(Descriptor socket, std::uint16_t port) : m_socket(std::move(socket)), m_port(port) {}

    std::uint16_t port() const { return m_port; }

    /// The next connection, or null when none came for that long.
    std::unique_ptr<TcpConnection> accept(int timeoutMs);

private:
    Descriptor m_socket;
    std::uint16_t m_port;
};

} // namespace platform
