#include "platform/TcpConnection.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
namespace {

SocketError toSocketError(int number)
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
    case EAI_SYSTEM: return toSocketError(errno);
    default: return SocketError::k_other;
    }
}

void report(SocketError* error, SocketError value)
{
    if (error)
        *error = value;
}

using Addresses = std::unique_ptr<addrinfo, void (*)(addrinfo*)>;
using Clock = std::chrono::steady_clock;

std::vector<HostAddress> systemLookup(const std::string& host, std::uint16_t port, SocketError& error)
{
    const addrinfo wanted{.ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (const int code = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &first)) {
        error = lookupError(code);
        return {};
    }
    const Addresses addresses(first, freeaddrinfo);
    std::vector<HostAddress> found;
    for (const addrinfo* address = addresses.get(); address; address = address->ai_next) {
        const auto* bytes = reinterpret_cast<const std::byte*>(address->ai_addr);
        found.push_back({{bytes, bytes + address->ai_addrlen}});
    }
    return found;
}

std::mutex lookupLock;
HostLookup currentLookup = systemLookup;

/// The look-up runs on a thread of its own, since the system's cannot be given a time. When the time is up first,
/// the thread is left to finish by itself; it holds nothing but its share of the answer.
std::vector<HostAddress> lookUpBefore(const std::string& host, std::uint16_t port, Clock::time_point deadline,
                                      SocketError& error)
{
    struct Answer {
        std::mutex lock;
        std::condition_variable ready;
        std::optional<std::vector<HostAddress>> addresses;
        SocketError error = SocketError::k_unknownHost;
    };
    const auto answer = std::make_shared<Answer>();
    HostLookup lookup;
    {
        const std::lock_guard lock(lookupLock);
        lookup = currentLookup;
    }
    std::thread([answer, lookup = std::move(lookup), host, port] {
        SocketError why = SocketError::k_unknownHost;
        std::vector<HostAddress> addresses = lookup(host, port, why);
        const std::lock_guard lock(answer->lock);
        answer->addresses = std::move(addresses);
        answer->error = why;
        answer->ready.notify_one();
    }).detach();

    std::unique_lock lock(answer->lock);
    if (!answer->ready.wait_until(lock, deadline, [&] { return answer->addresses.has_value(); })) {
        error = SocketError::k_timedOut;
        return {};
    }
    if (answer->addresses->empty())
        error = answer->error;
    return std::move(*answer->addresses);
}

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, INT_MAX));
}

Descriptor connectTo(const HostAddress& host, int timeoutMs, SocketError& error)
{
    const auto& address = *reinterpret_cast<const sockaddr*>(host.bytes.data());
    const auto length = static_cast<socklen_t>(host.bytes.size());
    if (host.bytes.size() < sizeof(sa_family_t)) {
        error = SocketError::k_unknownHost;
        return Descriptor();
    }
    Descriptor socket(::socket(address.sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket || (connect(socket.get(), &address, length) != 0 && errno != EINPROGRESS)) {
        error = toSocketError(errno);
        return Descriptor();
    }
    int result = 0;
    socklen_t size = sizeof result;
    if (!socket.waitWritable(timeoutMs)) {
        error = SocketError::k_timedOut;
        return Descriptor();
    }
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &result, &size) != 0 || result) {
        error = toSocketError(result ? result : errno);
        return Descriptor();
    }
    return socket;
}

} // namespace

void setHostLookup(HostLookup lookup)
{
    const std::lock_guard lock(lookupLock);
    currentLookup = lookup ? std::move(lookup) : systemLookup;
}

std::unique_ptr<TcpConnection> TcpConnection::connect(const std::string& host, std::uint16_t port, int timeoutMs,
                                                      SocketError* error)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    SocketError last = SocketError::k_unknownHost;
    for (const HostAddress& address : lookUpBefore(host, port, deadline, last)) {
        if (Clock::now() >= deadline) {
            last = SocketError::k_timedOut;
            break;
        }
        if (Descriptor socket = connectTo(address, millisecondsUntil(deadline), last))
            return std::make_unique<TcpConnection>(std::move(socket));
    }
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
        if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
            m_ended = true;
            m_reset = count < 0;
        }
    }
    return 0;
}

bool TcpConnection::close()
{
    if (!m_socket)
        return true;
    // A connection that the peer reset has not ended cleanly, whatever came before.
    int pending = 0;
    socklen_t size = sizeof pending;
    const bool reset = m_reset || (getsockopt(m_socket.get(), SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending);
    const bool closed = ::close(m_socket.release()) == 0 || errno == EINTR;
    return closed && !reset;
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
        error = toSocketError(errno);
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
        error = toSocketError(errno);
        return nullptr;
    }
    return std::make_unique<TcpSocket>(std::move(socket));
}

std::optional<Ipv4Endpoint> TcpSocket::bind(Ipv4Endpoint local, SocketError& error)
{
    const sockaddr_in address = toSystem(local);
    if (::bind(m_socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        error = toSocketError(errno);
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
        error = toSocketError(errno);
        return std::nullopt;
    }
    return nameOf(m_socket.get(), getpeername, error);
}

bool TcpSocket::listen(int backlog, SocketError& error)
{
    if (::listen(m_socket.get(), backlog) != 0) {
        error = toSocketError(errno);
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
        error = toSocketError(errno);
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
        error = toSocketError(errno);
    return result > 0;
}

std::ptrdiff_t TcpSocket::send(std::span<const char> bytes, SocketError& error)
{
    const ssize_t count = ::send(m_socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count < 0)
        error = toSocketError(errno);
    return count;
}

std::ptrdiff_t TcpSocket::receive(std::span<char> buffer, SocketError& error)
{
    ssize_t count;
    do
        count = recv(m_socket.get(), buffer.data(), buffer.size(), 0);
    while (count < 0 && errno == EINTR);
    if (count < 0)
        error = toSocketError(errno);
    return count;
}

bool TcpSocket::close(SocketError& error)
{
    if (!m_socket)
        return true;
    if (::close(m_socket.release()) != 0 && errno != EINTR) {
        error = toSocketError(errno);
        return false;
    }
    return true;
}

} // namespace platform
