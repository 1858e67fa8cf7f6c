#include "platform/TcpConnection.h"

#include <gmock/gmock.h>

#include <chrono>

using namespace platform;

namespace {

std::int64_t millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

std::string receiveText(TcpConnection& connection, int timeoutMs)
{
    char buffer[64];
    const std::ptrdiff_t count = connection.receive(buffer, timeoutMs);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

} // namespace

TEST(TcpConnection, CarriesBytesBothWaysThroughALoopbackListener)
{
    const auto listener = TcpListener::listen("127.0.0.1", 0, 1);
    ASSERT_TRUE(listener);
    ASSERT_NE(listener->port(), 0);
    EXPECT_EQ(listener->accept(0), nullptr);

    const auto client = TcpConnection::connect("127.0.0.1", listener->port(), 1000);
    ASSERT_TRUE(client);
    const auto server = listener->accept(1000);
    ASSERT_TRUE(server);
    EXPECT_TRUE(client->send("ping", 1000));
    EXPECT_EQ(receiveText(*server, 1000), "ping");
    EXPECT_TRUE(server->send("pong", 1000));
    EXPECT_EQ(receiveText(*client, 1000), "pong");

    char buffer[2];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client->receive(buffer, 50), TcpConnection::k_nothingYet);
    EXPECT_GE(millisecondsSince(start), 45);
}

TEST(TcpConnection, ReceiveReturnsAtOnceOnceThePeerHasClosed)
{
    const auto listener = TcpListener::listen("127.0.0.1", 0, 1);
    const auto client = TcpConnection::connect("127.0.0.1", listener->port(), 1000);
    listener->accept(1000)->send("last", 1000);
    EXPECT_EQ(receiveText(*client, 1000), "last");

    const auto start = std::chrono::steady_clock::now();
    char buffer[8];
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(client->receive(buffer, 5000), 0);
    EXPECT_LT(millisecondsSince(start), 1000);
}

TEST(TcpConnection, SaysWhyItCouldNotConnectOrListen)
{
    std::uint16_t unused;
    {
        const auto listener = TcpListener::listen("127.0.0.1", 0, 1);
        unused = listener->port();
    }
    SocketError error = SocketError::k_none;
    EXPECT_EQ(TcpConnection::connect("127.0.0.1", unused, 1000, &error), nullptr);
    EXPECT_EQ(error, SocketError::k_refused);
    EXPECT_EQ(TcpConnection::connect("", unused, 1000, &error), nullptr);
    EXPECT_EQ(error, SocketError::k_unknownHost);

    const auto taken = TcpListener::listen("127.0.0.1", 0, 1);
    EXPECT_EQ(TcpListener::listen("127.0.0.1", taken->port(), 1, &error), nullptr);
    EXPECT_EQ(error, SocketError::k_addressInUse);
}
