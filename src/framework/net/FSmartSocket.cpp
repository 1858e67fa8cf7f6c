#include "framework/net/FSmartSocket.h"

#include <algorithm>
#include <cstdint>

FSmartSocket::FSmartSocket()
{
    m_open = m_socket.isOpen();
    if (!m_open)
        close();
}

FSmartSocket::~FSmartSocket()
{
    close();
}

bool FSmartSocket::recover()
{
    switch (m_socket.lastError()) {
    case FSocketError::k_networkReset:
    case FSocketError::k_connectionAborted:
    case FSocketError::k_connectionReset:
    case FSocketError::k_timedOut: m_socket.close(); return m_socket.create();
    default: return false;
    }
}

bool FSmartSocket::connect(const FSocketAddress& remote)
{
    m_remoteAddress = remote;
    m_state = State::k_connecting;
    for (unsigned attempt = 0; attempt < connectAttempts; ++attempt) {
        if (m_socket.connect(remote)) {
            m_state = State::k_idle;
            return true;
        }
        recover();
    }
    m_failure = Failure::k_connect;
    m_state = State::k_idle;
    return false;
}

bool FSmartSocket::sendOnce(std::span<const char> bytes)
{
    while (!bytes.empty()) {
        const std::ptrdiff_t count = m_socket.send(bytes);
        if (count < 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return true;
}

bool FSmartSocket::sendAll(std::span<const char> bytes)
{
    m_state = State::k_sending;
    for (unsigned attempt = 0; attempt < sendAttempts; ++attempt) {
        if (sendOnce(bytes)) {
            m_state = State::k_idle;
            return true;
        }
        recover();
    }
    m_failure = Failure::k_send;
    m_state = State::k_idle;
    return false;
}

bool FSmartSocket::sendStream(FInStreambuf& stream)
{
    const Bytes bytes = stream.readBytes(stream.streamRemaining());
    return sendAll(asText(bytes));
}

bool FSmartSocket::receive(std::size_t wanted, std::int64_t& budgetMs)
{
    m_wantedCount = wanted;
    if (m_bufferedCount >= wanted)
        return true;
    m_state = State::k_receiving;
    const std::int64_t start = m_clock.now();
    const std::int64_t given = budgetMs;
    std::string scratch(k_chunkSize, '\0');
    bool peerClosed = false;
    while (budgetMs > 0 && m_bufferedCount < wanted && !peerClosed) {
        const auto timeoutMs = static_cast<int>(std::min<std::int64_t>(budgetMs, INT32_MAX));
        m_socket.setReceiveTimeout(timeoutMs);
        // A socket that is readable and yields nothing has been closed by the peer: nothing more will come, so the
        // budget is not spent in a busy loop.
        if (m_socket.waitReadable(static_cast<std::uint32_t>(timeoutMs))) {
            const std::ptrdiff_t count = m_socket.receive(scratch);
            if (count < 0) {
                // Whether the socket is made anew, which has no connection, or not, nothing more can come: a socket
                // that the system calls readable and then fails to read from would fail at once again and again.
                recover();
                break;
            }
            if (count > 0) {
                m_chunks.emplace_back(scratch.begin(), scratch.begin() + count);
                m_bufferedCount += static_cast<std::size_t>(count);
            } else {
                peerClosed = true;
            }
        } else if (!m_socket.isOpen()) {
            break;
        }
        budgetMs = given - (m_clock.now() - start);
    }
    m_state = State::k_idle;
    return m_bufferedCount >= wanted;
}

FStreamHandle FSmartSocket::take(bool all, std::size_t& size)
{
    size = all ? m_bufferedCount : m_wantedCount;
    if (!all && m_bufferedCount < m_wantedCount) {
        size = 0;
        return {};
    }
    Bytes taken;
    taken.reserve(size);
    while (taken.size() < size) {
        Bytes& chunk = m_chunks.front();
        const std::size_t part = std::min(chunk.size(), size - taken.size());
        taken.insert(taken.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(part));
        if (part == chunk.size())
            m_chunks.pop_front();
        else
            chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(part));
    }
    m_bufferedCount -= size;
    return makeMemoryStream(std::move(taken), "received");
}

std::size_t FSmartSocket::readInto(Bytes& stream, bool all)
{
    std::size_t size = 0;
    const FStreamHandle taken = take(all, size);
    if (size > 0) {
        const Bytes bytes = taken->readAll();
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
    return size;
}

bool FSmartSocket::close()
{
    m_open = false;
    m_state = State::k_idle;
    return m_socket.close();
}
