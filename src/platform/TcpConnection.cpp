#include "platform/TcpConnection.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>

namespace platform {
namespace {

Descriptor connectTo(const addrinfo& address, int timeoutMs)
{
    Descriptor socket(::socket(address.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket || (connect(socket.get(), address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS))
        return Descriptor();
    int error = 0;
    socklen_t size = sizeof error;
    if (!socket.waitWritable(timeoutMs) || getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error)
        return Descriptor();
    return socket;
}

} // namespace

std::unique_ptr<TcpConnection> TcpConnection::connect(const std::string& host, std::uint16_t port, int timeoutMs)
{
    const addrinfo wanted{.ai_socktype = SOCK_STREAM};
    addrinfo* first = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &first) != 0)
        return nullptr;
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> addresses(first, freeaddrinfo);
    for (const addrinfo* address = first; address; address = address->ai_next)
        if (Descriptor socket = connectTo(*address, timeoutMs))
            return std::make_unique<TcpConnection>(std::move(socket));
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

} // namespace platform
