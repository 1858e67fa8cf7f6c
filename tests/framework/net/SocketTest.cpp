#include "LoopbackServer.h"
#include "framework/net/FNetworkModule.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

using namespace testing;

namespace {

constexpr std::uint32_t k_loopback = 0x7F000001;
constexpr int k_waitMs = 2000;

/// A listening socket and a client connected to it, with the server's end of the connection.
struct Connected {
    std::unique_ptr<FRawSocket> listener = LoopbackServer::listenOnLoopback();
    FRawSocket client;
    std::unique_ptr<FRawSocket> server;

    Connected()
    {
        EXPECT_TRUE(client.connect(FSocketAddress("127.0.0.1", port())));
        listener->setReceiveTimeout(k_waitMs);
        server = listener->accept(k_waitMs);
        EXPECT_TRUE(server);
    }
    std::uint16_t port() const { return listener->localAddress().endpoint().port; }
};

std::int64_t millisecondsOf(const std::function<void()>& work)
{
    const platform::SystemClock clock;
    work();
    return clock.now();
}

} // namespace

TEST(RawSocket, BindsListensAcceptsAndRecordsBothEndsAddresses)
{
    Connected sockets;
    ASSERT_TRUE(sockets.server);
    EXPECT_EQ(sockets.server->remoteAddress().endpoint().address, k_loopback);
    EXPECT_EQ(sockets.server->localAddress().endpoint(), (platform::Ipv4Endpoint{k_loopback, sockets.port()}));
    EXPECT_EQ(sockets.client.remoteAddress().endpoint(), (platform::Ipv4Endpoint{k_loopback, sockets.port()}));
    EXPECT_EQ(sockets.server->receiveTimeoutMs(), k_waitMs);
    EXPECT_EQ(sockets.listener->accept(1), nullptr);

    EXPECT_EQ(sockets.client.send(std::string_view("ping")), 4);
    Bytes received;
    EXPECT_EQ(sockets.server->receiveIntoStream(received, 16), 4);
    EXPECT_EQ(asText(received), "ping");
    EXPECT_EQ(sockets.client.lastError(), FSocketError::k_none);
}

TEST(RawSocket, ReceiveWaitsOnlyAsLongAsItsTimeOutAndSeesThePeerClose)
{
    Connected sockets;
    sockets.client.setReceiveTimeout(50);
    char buffer[8];
    EXPECT_GE(millisecondsOf([&] { EXPECT_EQ(sockets.client.receive(buffer), 0); }), 45);

    // A time-out of 0 waits for as long as the peer takes.
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sockets.server->send(std::string_view("late"));
    });
    sockets.client.setReceiveTimeout(0);
    EXPECT_GE(millisecondsOf([&] { EXPECT_EQ(sockets.client.receive(buffer), 4); }), 140);
    late.join();

    sockets.server.reset();
    sockets.client.setReceiveTimeout(k_waitMs);
    EXPECT_LT(millisecondsOf([&] { EXPECT_EQ(sockets.client.receive(buffer), 0); }), 1000);
}

TEST(RawSocket, AFailedConnectClosesTheSocketAndKeepsWhy)
{
    const std::uint16_t unused = LoopbackServer::listenOnLoopback()->localAddress().endpoint().port;
    FRawSocket socket;
    EXPECT_EQ(FSocketAddress("", unused).error(), FSocketError::k_none) << "an empty host is not looked up";
    EXPECT_FALSE(socket.connect(FSocketAddress("", unused)));
    EXPECT_EQ(socket.lastError(), FSocketError::k_none) << "an address that was never found is not tried";
    EXPECT_TRUE(socket.isOpen());

    EXPECT_FALSE(socket.connect(FSocketAddress("127.0.0.1", unused)));
    EXPECT_EQ(socket.lastError(), FSocketError::k_refused);
    EXPECT_FALSE(socket.isOpen());
    EXPECT_FALSE(socket.connect(FSocketAddress("127.0.0.1", unused)));

    EXPECT_TRUE(socket.create());
    EXPECT_EQ(socket.lastError(), FSocketError::k_none);
    EXPECT_TRUE(socket.isOpen());

    // A socket that could not listen is closed as well; a closed one binds nothing.
    Connected sockets;
    EXPECT_FALSE(sockets.client.listen(1));
    EXPECT_FALSE(sockets.client.isOpen());
    EXPECT_FALSE(sockets.client.bind(FSocketAddress("127.0.0.1", 0)));

    // What a failed receive brings is nothing.
    FRawSocket unconnected;
    Bytes received{1, 2};
    EXPECT_LT(unconnected.receiveIntoStream(received, 16), 0);
    EXPECT_EQ(received, (Bytes{1, 2}));
}

TEST(SmartSocket, TakesExactlyTheWantedBytesAcrossChunks)
{
    Connected sockets;
    FSmartSocket smart;
    ASSERT_TRUE(smart.connect(FSocketAddress("127.0.0.1", sockets.port())));
    const auto server = sockets.listener->accept(k_waitMs);
    ASSERT_TRUE(server);

    std::int64_t budget = k_waitMs;
    server->send(std::string_view("0123456789"));
    EXPECT_TRUE(smart.receive(10, budget));
    std::size_t size = 1;
    smart.receive(16, budget = 50);
    EXPECT_FALSE(smart.take(false, size));
    EXPECT_EQ(size, 0);

    server->send(std::string_view("abcdefghij"));
    budget = k_waitMs;
    EXPECT_TRUE(smart.receive(16, budget));
    EXPECT_GT(budget, 0);
    const FStreamHandle taken = smart.take(false, size);
    ASSERT_EQ(size, 16);
    EXPECT_EQ(asText(taken->readAll()), "0123456789abcdef");
    EXPECT_EQ(smart.bufferedCount(), 4);
    Bytes rest;
    EXPECT_EQ(smart.readInto(rest, true), 4);
    EXPECT_EQ(asText(rest), "ghij");
    EXPECT_EQ(smart.state(), FSmartSocket::State::k_idle);
}

TEST(SmartSocket, GivesUpAtOnceWhenThePeerHasClosedAndKeepsAFailedConnect)
{
    Connected sockets;
    FSmartSocket smart;
    ASSERT_TRUE(smart.connect(FSocketAddress("127.0.0.1", sockets.port())));
    sockets.listener->accept(k_waitMs)->send(std::string_view("12345"));
    std::int64_t budget = 5000;
    EXPECT_LT(millisecondsOf([&] { EXPECT_FALSE(smart.receive(20, budget)); }), 1000);
    EXPECT_EQ(smart.bufferedCount(), 5);

    const std::uint16_t unused = LoopbackServer::listenOnLoopback()->localAddress().endpoint().port;
    FSmartSocket refused;
    refused.connectAttempts = 2;
    EXPECT_FALSE(refused.connect(FSocketAddress("127.0.0.1", unused)));
    EXPECT_EQ(refused.failure(), FSmartSocket::Failure::k_connect);
    EXPECT_FALSE(refused.sendAll(std::string_view("x")));
    EXPECT_EQ(refused.failure(), FSmartSocket::Failure::k_send);
}

// A socket that has no connection, never made or made anew after a reset, is readable at once and fails each read:
// the receive ends there, with the budget, however long, still left.
TEST(SmartSocket, GivesUpAtOnceOnASocketThatCannotBeRead)
{
    FSmartSocket unconnected;
    ASSERT_TRUE(unconnected.rawSocket().isOpen());
    std::int64_t budget = 20'000;
    EXPECT_FALSE(unconnected.receive(1, budget));
    EXPECT_GT(budget, 0);
    EXPECT_NE(unconnected.rawSocket().lastError(), FSocketError::k_none);
    EXPECT_EQ(unconnected.state(), FSmartSocket::State::k_idle);

    LoopbackServer resetting("", LoopbackServer::Then::k_reset);
    FSmartSocket smart;
    ASSERT_TRUE(smart.connect(FSocketAddress("127.0.0.1", resetting.port())));
    ASSERT_TRUE(smart.sendAll(std::string(4096, 'x')));
    resetting.request();
    for (int receive = 0; receive < 2; ++receive) {
        budget = 20'000;
        EXPECT_FALSE(smart.receive(1, budget)) << receive;
        EXPECT_GT(budget, 0) << receive;
    }
}

TEST(SmartSocket, AfterAResetTriesAgainOnANewSocket)
{
    LoopbackServer resetting("", LoopbackServer::Then::k_reset);
    FSmartSocket smart;
    smart.connectAttempts = 2;
    ASSERT_TRUE(smart.connect(FSocketAddress("127.0.0.1", resetting.port())));
    ASSERT_TRUE(smart.sendAll(std::string(4096, 'x')));
    resetting.request(); // The server has read a little and gone.
    std::int64_t budget = 5000;
    EXPECT_LT(millisecondsOf([&] { EXPECT_FALSE(smart.receive(1, budget)); }), 1000);
    EXPECT_TRUE(smart.rawSocket().isOpen());

    LoopbackServer answering("pong");
    ASSERT_TRUE(smart.connect(FSocketAddress("127.0.0.1", answering.port())));
    EXPECT_TRUE(smart.sendAll(std::string_view("ping\r\n\r\n")));
    budget = k_waitMs;
    EXPECT_TRUE(smart.receive(4, budget));
    Bytes received;
    smart.readInto(received, true);
    EXPECT_EQ(asText(received), "pong");
    EXPECT_EQ(smart.failure(), FSmartSocket::Failure::k_none);
}

TEST(SmartSocket, AResetDuringASendMakesANewSocketThoughTheSendStillFails)
{
    LoopbackServer resetting("", LoopbackServer::Then::k_reset);
    FSmartSocket smart;
    ASSERT_TRUE(smart.connect(FSocketAddress("127.0.0.1", resetting.port())));
    ASSERT_TRUE(smart.sendAll(std::string(4096, 'x')));
    resetting.request(); // The server has read a little and gone.
    bool sent = true;
    for (int pass = 0; pass < 100 && sent; ++pass) {
        sent = smart.sendAll(std::string_view("more"));
        if (sent) // Until the reset has come back.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(sent);
    EXPECT_EQ(smart.failure(), FSmartSocket::Failure::k_send);

    // The socket that the reset left behind is a new one, free to connect elsewhere.
    LoopbackServer answering("pong");
    EXPECT_TRUE(smart.connect(FSocketAddress("127.0.0.1", answering.port())));
    EXPECT_EQ(smart.failure(), FSmartSocket::Failure::k_send);
    smart.close();
}

TEST(NetworkModule, ClosesWhatIsLeftOfItsSocketsButNotWhatItForgot)
{
    const auto server = LoopbackServer::listenOnLoopback(4);
    const FSocketAddress address("127.0.0.1", server->localAddress().endpoint().port);
    std::shared_ptr<FRawSocket> kept;
    std::shared_ptr<FRawSocket> forgotten;
    std::shared_ptr<FSmartSocket> smart;
    {
        TestContext context;
        auto& network = context.addModule<FNetworkModule>();
        context.startModules();
        kept = network.createRawSocket();
        forgotten = network.createRawSocket();
        smart = network.createSmartSocket();
        auto released = network.createRawSocket();
        ASSERT_TRUE(kept->connect(address) && forgotten->connect(address) && smart->connect(address));
        network.postForget(forgotten);
        network.postJobAndWait([] {});
        network.release(released);
        network.release(released);
        EXPECT_EQ(released, nullptr);
    }
    EXPECT_FALSE(kept->isOpen());
    EXPECT_FALSE(smart->isOpen());
    EXPECT_TRUE(forgotten->isOpen());
}
