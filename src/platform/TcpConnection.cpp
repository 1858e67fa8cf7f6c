#include "platform/TcpConnection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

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

bool TcpConnection::close()
{
    return !m_socket || ::close(m_socket.release()) == 0 || errno == EINTR;
}

namespace {

sockaddr_in toSystem(Ipv4Endpoint endpoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(endpoint.port);
    address.sin_addr.s_addr = htonl(endpoint.address);
    return address;
}

Ipv4Endpoint fromSystem(const sockaddr_in& address)
{
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

/// The address that a name call gives the socket, or none with the error.
template <class NameCall>
std::optional<Ipv4Endpoint> nameOf(int socket, NameCall call, SocketError& error)
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (call(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        error = socketError(errno);
        return std::nullopt;
    }
    return fromSystem(address);
}

} // namespace

std::optional<std::uint32_t> resolveIpv4(const std::string& host, SocketError& error)
{
    in_addr dotted{};
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1 && dotted.s_addr != 0 && dotted.s_addr != INADDR_NONE)
        return ntohl(dotted.s_addr);
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* first = nullptr;
    if (host.empty()) {
        error = SocketError::k_unknownHost;
        return std::nullopt;
    }
    if (const int code = getaddrinfo(host.c_str(), nullptr, &wanted, &first)) {
        error = lookupError(code);
        return std::nullopt;
    }
    const Addresses addresses(first, freeaddrinfo);
    return fromSystem(reinterpret_cast<const sockaddr_in&>(*addresses->ai_addr)).address;
}

std::unique_ptr<TcpSocket> TcpSocket::create(SocketError& error)
{
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) {
        error = socketError(errno);
        return nullptr;
    }
    return std::make_unique<TcpSocket>(std::move(socket));
}

std::optional<Ipv4Endpoint> TcpSocket::bind(Ipv4Endpoint local, SocketError& error)
{
    const sockaddr_in address = toSystem(local);
    if (::bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = socketError(errno);
        return std::nullopt;
    }
    return nameOf(m_socket.get(), getsockname, error);
}

std::optional<Ipv4Endpoint> TcpSocket::connect(Ipv4Endpoint remote, SocketError& error)
{
    const sockaddr_in address = toSystem(remote);
    int result;
    do
        result = ::connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        error = socketError(errno);
        return std::nullopt;
    }
    return nameOf(m_socket.get(), getpeername, error);
}

bool TcpSocket::listen(int backlog, SocketError& error)
{
    if (::listen(m_socket.get(), backlog) != 0) {
        error = socketError(errno);
        return false;
    }
    return true;
}

std::optional<TcpSocket::Accepted> TcpSocket::accept(SocketError& error)
{
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    Descriptor connection(accept4(m_socket.get(), reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC));
    if (!connection) {
        error = socketError(errno);
        return std::nullopt;
    }
    const auto local = nameOf(connection.get(), getsockname, error);
    if (!local)
        return std::nullopt;
    return Accepted{std::make_unique<TcpSocket>(std::move(connection)), fromSystem(peer), *local};
}

bool TcpSocket::waitReadable(std::uint32_t milliseconds, SocketError& error) const
{
    pollfd entry{m_socket.get(), POLLIN, 0};
    const int limit = milliseconds == 0 ? -1 : static_cast<int>(std::min<std::uint32_t>(milliseconds, INT_MAX));
    int result;
    do
        result = poll(&entry, 1, limit);
    while (result < 0 && errno == EINTR);
    if (result < 0)
        error = socketError(errno);
    return result > 0;
}

std::ptrdiff_t TcpSocket::send(std::span<const char> bytes, SocketError& error)
{
    const ssize_t count = ::send(m_socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0)
        error = socketError(errno);
    return count;
}

std::ptrdiff_t TcpSocket::receive(std::span<char> buffer, SocketError& error)
{
    const ssize_t count = recv(m_socket.get(), buffer.data(), buffer.size(), 0);
    if (count < 0)
        error = socketError(errno);
    return count;
}

bool TcpSocket::close(SocketError& error)
{
    if (!m_socket)
        return true;
    if (::close(m_socket.release()) != 0 && errno != EINTR) {
        error = socketError(errno);
        return false;
    }
    return true;
}

} // namespace platform
