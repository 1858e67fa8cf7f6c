#pragma once

#include "platform/Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

/// One address that a host's name stands for: a system socket address, as its bytes.
struct HostAddress {
    std::vector<std::byte> bytes;
};

/// Turns a host's name into the addresses to try for a port, or none with the reason. It may take as long as it
/// likes: `TcpConnection::connect` waits for it only as long as its own time allows.
using HostLookup =
    std::function<std::vector<HostAddress>(const std::string& host, std::uint16_t port, SocketError& error)>;
/// The system's resolver, unless another is stood in for it; an empty one puts the system's back.
void setHostLookup(HostLookup lookup);

/// A TCP connection, made by `connect` or by a listener. No call waits longer than the time it is given.
class TcpConnection {
public:
    /// What `receive` returns when nothing came in time.
    static constexpr std::ptrdiff_t k_nothingYet = -1;

    /// Null when the host is unknown, refuses or does not answer; `error`, if given, then says which. The look-up of
    /// the name and every address tried share the one time.
    static std::unique_ptr<TcpConnection> connect(const std::string& host, std::uint16_t port, int timeoutMs,
                                                  SocketError* error = nullptr);

    explicit TcpConnection(Descriptor socket) : m_socket(std::move(socket)) {}

    /// False when the other side has gone, or took nothing for that long.
    bool send(std::string_view bytes, int timeoutMs);

    /// The count of bytes read into the buffer, at most its size; 0 once the other side has closed or the
    /// connection has failed, at once and on every later call; `k_nothingYet` when nothing came for that long.
    std::ptrdiff_t receive(std::span<char> buffer, int timeoutMs);

    /// False when the connection did not end cleanly: the peer reset it, or the system reported a failure in closing
    /// it. The connection is gone either way.
    bool close();

private:
    Descriptor m_socket;
    bool m_ended = false;
    bool m_reset = false;
};

/// An IPv4 address and port, both in host order.
struct Ipv4Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    friend bool operator==(const Ipv4Endpoint&, const Ipv4Endpoint&) = default;
};

/// The address of a host: a dotted address as it stands, else the first that the name looks up to. None for a name
/// that nothing answers to; `error` then says why.
std::optional<std::uint32_t> resolveIpv4(const std::string& host, SocketError& error);

/// A plain IPv4 TCP socket, one call for each thing that it does: it may be bound, connected, set to listen and
/// accept. Its calls block, apart from the waits that are given a time; none raises a signal.
class TcpSocket {
public:
    /// Null when the system has no socket to give; `error` then says why.
    static std::unique_ptr<TcpSocket> create(SocketError& error);

    explicit TcpSocket(Descriptor socket) : m_socket(std::move(socket)) {}

    /// Each records the address that the system gives it, or says why it failed.
    std::optional<Ipv4Endpoint> bind(Ipv4Endpoint local, SocketError& error);
    std::optional<Ipv4Endpoint> connect(Ipv4Endpoint remote, SocketError& error);
    bool listen(int backlog, SocketError& error);
    /// The next connection, with the peer's and its own addresses.
    struct Accepted;
    std::optional<Accepted> accept(SocketError& error);

    /// True when a read would not block; `milliseconds` 0 waits without a limit. False and an error on failure.
    bool waitReadable(std::uint32_t milliseconds, SocketError& error) const;

    /// One system call each: the count moved, 0 when the peer has closed, negative with `error` on failure.
    std::ptrdiff_t send(std::span<const char> bytes, SocketError& error);
    std::ptrdiff_t receive(std::span<char> buffer, SocketError& error);

    /// False when the system reported a failure; the socket is given up either way, since closing it again could
    /// close another that has taken its number.
    bool close(SocketError& error);

private:
    Descriptor m_socket;
};

struct TcpSocket::Accepted {
    std::unique_ptr<TcpSocket> socket;
    Ipv4Endpoint remote;
    Ipv4Endpoint local;
};

} // namespace platform
