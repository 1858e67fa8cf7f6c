#include "platform/TcpConnection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform {
namespace {

SocketError socketError(int number)
{
    switch (number) {
    case ENOMEM: return SocketError::k_noMemory;
    case EMFILE:
    case ENFILE: return SocketError::k_tooManyFiles;
    case EADDRINUSE: return SocketError::k_addressInUse;
    case EADDRNOTAVAIL: return SocketError::k_addressNotAvailable;
    case ENETDOWN: return SocketError::k_networkDown;
    case ENETUNREACH: return SocketError::k_networkUnreachable;
    case ENETRESET: return SocketError::k_networkReset;
    case ECONNABORTED: return SocketError::k_connectionAborted;
    case ECONNRESET:
    case EPIPE: return SocketError::k_connectionReset;
    case ENOBUFS: return SocketError::k_noBuffers;
    case ETIMEDOUT: return SocketError::k_timedOut;
    case ECONNREFUSED: return SocketError::k_refused;
    case EHOSTDOWN: return SocketError::k_hostDown;
    case EHOSTUNREACH: return SocketError::k_hostUnreachable;
    default: return SocketError::k_other;
    }
}

SocketError lookupError(int code)
{
    switch (code) {
    case EAI_NONAME:
    case EAI_AGAIN:
    case EAI_FAIL:
#ifdef EAI_NODATA
    case EAI_NODATA:
#endif
        return SocketError::k_unknownHost;
    case EAI_MEMORY: return SocketError::k_noMemory;
    case EAI_SYSTEM: return socketError(errno);
    default: return SocketError::k_other;
    }
}

void report(SocketError* error, SocketError value)
{
    if (error)
        *error = value;
}

using Addresses = std::unique_ptr<addrinfo, void (*)(addrinfo*)>;

Addresses lookUp(const std::string& host, std::uint16_t port, int flags, SocketError* error)
{
    const addrinfo wanted{.ai_flags = flags, .ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (const int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &first)) {
        report(error, lookupError(code));
        return Addresses(nullptr, freeaddrinfo);
    }
    return Addresses(first, freeaddrinfo);
}

Descriptor connectTo(const addrinfo& address, int timeoutMs, SocketError& error)
{
    Descriptor socket(::socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket || (connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS)) {
        error = socketError(errno);
        return Descriptor();
    }
    int result = 0;
    socklen_t size = sizeof result;
    if (!socket.waitWritable(timeoutMs)) {
        error = SocketError::k_timedOut;
        return Descriptor();
    }
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &result, &size) != 0 || result) {
        error = socketError(result ? result : errno);
        return Descriptor();
    }
    return socket;
}

} // namespace

std::unique_ptr<TcpConnection> TcpConnection::connect(const std::string& host, std::uint16_t port, int timeoutMs,
                                                      SocketError* error)
{
    const Addresses addresses = lookUp(host, port, 0, error);
    SocketError last = SocketError::k_unknownHost;
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next)
        if (Descriptor socket = connectTo(*address, timeoutMs, last))
            return std::make_unique<TcpConnection>(std::move(socket));
    if (addresses)
        report(error, last);
    return nullptr;
}

bool TcpConnection::send(std::string_view bytes, int timeoutMs)
{
    while (!bytes.empty()) {
        if (!m_socket.waitWritable(timeoutMs))
            return false;
        const ssize_t count = ::send(m_socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count > 0)
            bytes.remove_prefix(static_cast<std::size_t>(count));
        else if (count == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
    }
    return true;
}

std::ptrdiff_t TcpConnection::receive(std::span<char> buffer, int timeoutMs)
{
    while (!m_ended) {
        if (!m_socket.waitReadable(timeoutMs))
            return k_nothingYet;
        const ssize_t count = recv(m_socket.get(), buffer.data(), buffer.size(), 0);
        if (count > 0)
            return count;
        if (count == 0 || (errno != EAGAIN && errno != EINTR))
            m_ended = true;
    }
    return 0;
}

std::unique_ptr<TcpListener> TcpListener::listen(const std::string& host, std::uint16_t port, int backlog,
                                                 SocketError* error)
{
    const Addresses addresses = lookUp(host, port, AI_PASSIVE, error);
    if (!addresses)
        return nullptr;
    const addrinfo& address = *addresses;
    Descriptor socket(::socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (!socket || bind(socket.get(), address.ai_addr, address.ai_addrlen) != 0 ||
        ::listen(socket.get(), backlog) != 0 || getsockname(socket.get(), reinterpret_cast<sockaddr*>(&bound), &size)) {
        report(error, socketError(errno));
        return nullptr;
    }
    const std::uint16_t boundPort = bound.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6&>(bound).sin6_port
                                                                : reinterpret_cast<const sockaddr_in&>(bound).sin_port;
    return std::make_unique<TcpListener>(std::move(socket), ntohs(boundPort));
}

std::unique_ptr<TcpConnection> TcpListener::accept(int timeoutMs)
{
    if (!m_socket.waitReadable(timeoutMs))
        return nullptr;
    Descriptor peer(accept4(m_socket.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    return peer ? std::make_unique<TcpConnection>(std::move(peer)) : nullptr;
}

} // namespace platform
