#pragma once

#include "framework/net/FRawSocket.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// A server on a free port of this machine that takes one connection, reads one request (its header and the body
/// that its Content-Length announces) and answers it as scripted. Every wait of its own is short.
class LoopbackServer {
public:
    struct Piece {
        std::string bytes;
        int pauseMs = 0;
    };
    /// `k_reset` answers after the first piece of the request and closes with the rest unread, which resets the
    /// connection.
    enum class Then { k_close, k_keepOpen, k_stayMute, k_reset };

    explicit LoopbackServer(std::vector<Piece> script, Then then = Then::k_close)
        : m_listener(listenOnLoopback()), m_thread([this, script = std::move(script), then] { serve(script, then); })
    {
    }
    explicit LoopbackServer(std::string reply, Then then = Then::k_close)
        : LoopbackServer(std::vector<Piece>{{std::move(reply)}}, then)
    {
    }
    ~LoopbackServer()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::uint16_t port() const { return m_listener->localAddress().endpoint().port; }

    /// A socket bound to a free port of this machine, listening.
    static std::unique_ptr<FRawSocket> listenOnLoopback(int backlog = 1)
    {
        auto socket = std::make_unique<FRawSocket>();
        const bool listening = socket->bind(FSocketAddress("127.0.0.1", 0)) && socket->listen(backlog);
        return listening ? std::move(socket) : nullptr;
    }
    /// What the client sent; call once the exchange has ended.
    std::string request()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }

private:
    static constexpr int k_waitMs = 3000;

    void serve(const std::vector<Piece>& script, Then then)
    {
        const auto peer = m_listener->accept(k_waitMs);
        if (!peer)
            return;
        peer->setReceiveTimeout(k_waitMs);
        if (then == Then::k_reset)
            readPiece(*peer);
        else
            readRequest(*peer);
        if (then == Then::k_stayMute)
            return waitForClose(*peer);
        for (const Piece& piece : script) {
            std::this_thread::sleep_for(std::chrono::milliseconds(piece.pauseMs));
            if (!sendAll(*peer, piece.bytes))
                return;
        }
        if (then == Then::k_keepOpen)
            waitForClose(*peer);
    }

    static bool sendAll(FRawSocket& peer, std::string_view bytes)
    {
        while (!bytes.empty()) {
            const std::ptrdiff_t count = peer.send(bytes);
            if (count <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }

    void readPiece(FRawSocket& peer)
    {
        char buffer[16];
        if (const std::ptrdiff_t count = peer.receive(buffer); count > 0)
            m_request.assign(buffer, static_cast<std::size_t>(count));
    }

    void readRequest(FRawSocket& peer)
    {
        std::optional<std::size_t> wanted;
        char buffer[4096];
        while (!wanted || m_request.size() < *wanted) {
            const std::ptrdiff_t count = peer.receive(buffer);
            if (count <= 0)
                return;
            m_request.append(buffer, static_cast<std::size_t>(count));
            const std::size_t end = m_request.find("\r\n\r\n");
            if (!wanted && end != std::string::npos) {
                const std::size_t length = m_request.find("Content-Length: ");
                wanted = end + 4 + (length < end ? std::stoul(m_request.substr(length + 16)) : 0);
            }
        }
    }

    static void waitForClose(FRawSocket& peer)
    {
        char buffer[64];
        while (peer.receive(buffer) > 0) {
        }
    }

    std::unique_ptr<FRawSocket> m_listener;
    std::string m_request;
    std::thread m_thread;
};
