#pragma once

#include "framework/net/FRawSocket.h"
#include "platform/Clock.h"

#include <deque>

/// A TCP connection that tries again, and keeps what it receives in a queue of chunks until it is taken. Once a
/// connect or a send has failed for good, it says so for as long as it lives.
class FSmartSocket {
public:
    enum class State { k_connecting = 0, k_sending = 1, k_receiving = 2, k_idle = 3 };
    enum class Failure { k_connect = 0, k_send = 1, k_none = 3 };
    static constexpr std::size_t k_chunkSize = 65536;

    FSmartSocket();
    ~FSmartSocket();

    bool connect(const FSocketAddress& remote);
    bool sendAll(std::span<const char> bytes);
    bool sendStream(FInStreambuf& stream);
    /// Waits, within the budget, until `wanted` bytes are queued; leaves in the budget what was not spent. Gives up
    /// at once when the peer has closed or the socket fails to read.
    bool receive(std::size_t wanted, std::int64_t& budgetMs);
    /// All that is queued, or exactly the count that the last `receive` wanted; null when fewer are queued.
    FStreamHandle take(bool all, std::size_t& size);
    /// What `take` gives, onto the end of `stream`.
    std::size_t readInto(Bytes& stream, bool all);
    bool close();

    bool isOpen() const { return m_open; }
    State state() const { return m_state; }
    Failure failure() const { return m_failure; }
    std::size_t bufferedCount() const { return m_bufferedCount; }
    FRawSocket& rawSocket() { return m_socket; }
    const FSocketAddress& remoteAddress() const { return m_remoteAddress; }

    unsigned connectAttempts = 1;
    unsigned sendAttempts = 1;

private:
    /// After the errors that a new socket may cure, makes one; true when it did.
    bool recover();
    bool sendOnce(std::span<const char> bytes);

    platform::SystemClock m_clock;
    bool m_open = false;
    State m_state = State::k_idle;
    Failure m_failure = Failure::k_none;
    FRawSocket m_socket;
    std::size_t m_wantedCount = 0;
    std::size_t m_bufferedCount = 0;
    std::deque<Bytes> m_chunks;
    FSocketAddress m_remoteAddress;
};
