#pragma once

#include "framework/files/FInStreambuf.h"
#include "framework/net/FSocketAddress.h"

#include <memory>
#include <span>

/// One TCP socket, each of its calls one call of the system's. Whatever fails is kept as the last error; a failed
/// connect, bind, listen or accept also closes the socket, which `create` then remakes.
class FRawSocket {
public:
    /// What `receive` waits for first when it has no time of its own: nothing.
    static constexpr int k_noWait = -1;

    /// Opens a socket at once.
    FRawSocket();
    /// Owns a connection that the system accepted.
    explicit FRawSocket(std::unique_ptr<platform::TcpSocket> socket);
    ~FRawSocket();
    FRawSocket(const FRawSocket&) = delete;
    FRawSocket& operator=(const FRawSocket&) = delete;

    /// Makes a socket when there is none; true when there is one.
    bool create();
    /// False, keeping the error, when the system reported a failure; the socket is gone either way, since a
    /// descriptor that failed to close must not be closed again.
    bool close();

    /// Each records the address that it ends up with.
    bool bind(const FSocketAddress& local);
    bool connect(const FSocketAddress& remote);
    bool listen(int backlog);
    /// A connection that came within the time, or null; it takes this socket's receive time-out.
    std::unique_ptr<FRawSocket> accept(std::uint32_t timeoutMs);
    /// 0 waits without a limit.
    bool waitReadable(std::uint32_t milliseconds);

    /// One send each: what it returns is what was sent, or negative on failure.
    std::ptrdiff_t send(std::span<const char> bytes);
    /// What is left of the stream.
    std::ptrdiff_t sendStream(FInStreambuf& stream);
    /// 0 when the peer has closed, or when nothing came within the receive time-out.
    std::ptrdiff_t receive(std::span<char> buffer);
    /// Receives up to `most` bytes onto the end of `stream`.
    std::ptrdiff_t receiveIntoStream(Bytes& stream, std::size_t most);

    bool isOpen() const { return m_open; }
    FSocketError lastError() const { return m_lastError; }
    const FSocketAddress& localAddress() const { return m_localAddress; }
    const FSocketAddress& remoteAddress() const { return m_remoteAddress; }
    int receiveTimeoutMs() const { return m_receiveTimeoutMs; }
    void setReceiveTimeout(int milliseconds) { m_receiveTimeoutMs = milliseconds; }

private:
    bool failed(FSocketError error);

    bool m_open = false;
    std::unique_ptr<platform::TcpSocket> m_socket;
    FSocketError m_lastError = FSocketError::k_none;
    FSocketAddress m_localAddress;
    FSocketAddress m_remoteAddress;
    int m_receiveTimeoutMs = k_noWait;
};
