#include "framework/net/FRawSocket.h"

FRawSocket::FRawSocket()
{
    create();
}

FRawSocket::FRawSocket(std::unique_ptr<platform::TcpSocket> socket) : m_open(true), m_socket(std::move(socket)) {}

FRawSocket::~FRawSocket()
{
    close();
}

bool FRawSocket::create()
{
    m_lastError = FSocketError::k_none;
    if (m_socket)
        return true;
    m_socket = platform::TcpSocket::create(m_lastError);
    m_open = m_socket != nullptr;
    return m_open;
}

bool FRawSocket::close()
{
    const bool closed = !m_socket || m_socket->close(m_lastError);
    m_socket.reset();
    m_open = false;
    return closed;
}

bool FRawSocket::failed(FSocketError error)
{
    m_lastError = error;
    close();
    return false;
}

bool FRawSocket::bind(const FSocketAddress& local)
{
    if (!m_open || !local.isValid())
        return false;
    FSocketError error = FSocketError::k_none;
    const auto bound = m_socket->bind(local.endpoint(), error);
    if (!bound)
        return failed(error);
    m_localAddress = FSocketAddress(*bound);
    return true;
}

bool FRawSocket::connect(const FSocketAddress& remote)
{
    if (!m_open || !remote.isValid())
        return false;
    FSocketError error = FSocketError::k_none;
    const auto peer = m_socket->connect(remote.endpoint(), error);
    if (!peer)
        return failed(error);
    m_remoteAddress = FSocketAddress(*peer);
    return true;
}

bool FRawSocket::listen(int backlog)
{
    if (!m_socket)
        return false;
    FSocketError error = FSocketError::k_none;
    return m_socket->listen(backlog, error) || failed(error);
}

std::unique_ptr<FRawSocket> FRawSocket::accept(std::uint32_t timeoutMs)
{
    if (!waitReadable(timeoutMs))
        return nullptr;
    FSocketError error = FSocketError::k_none;
    auto accepted = m_socket->accept(error);
    if (!accepted) {
        failed(error);
        return nullptr;
    }
    auto connection = std::make_unique<FRawSocket>(std::move(accepted->socket));
    connection->m_receiveTimeoutMs = m_receiveTimeoutMs;
    connection->m_remoteAddress = FSocketAddress(accepted->remote);
    connection->m_localAddress = FSocketAddress(accepted->local);
    return connection;
}

bool FRawSocket::waitReadable(std::uint32_t milliseconds)
{
    return m_socket && m_socket->waitReadable(milliseconds, m_lastError);
}

std::ptrdiff_t FRawSocket::send(std::span<const char> bytes)
{
    if (!m_socket) {
        m_lastError = FSocketError::k_other;
        return -1;
    }
    return m_socket->send(bytes, m_lastError);
}

std::ptrdiff_t FRawSocket::sendStream(FInStreambuf& stream)
{
    const Bytes bytes = stream.readBytes(stream.streamRemaining());
    const std::string_view text = asText(bytes);
    return send(text);
}

std::ptrdiff_t FRawSocket::receive(std::span<char> buffer)
{
    if (!m_socket) {
        m_lastError = FSocketError::k_other;
        return -1;
    }
    if (m_receiveTimeoutMs >= 0 && !waitReadable(static_cast<std::uint32_t>(m_receiveTimeoutMs)))
        return 0;
    return m_socket->receive(buffer, m_lastError);
}

std::ptrdiff_t FRawSocket::receiveIntoStream(Bytes& stream, std::size_t most)
{
    std::string buffer(most, '\0');
    const std::ptrdiff_t count = receive(buffer);
    if (count > 0)
        stream.insert(stream.end(), buffer.begin(), buffer.begin() + count);
    return count;
}
