#include "platform/TcpConnection.h"

#include <gmock/gmock.h>
#include <netinet/in.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>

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

constexpr std::uint32_t k_loopback = 0x7F000001;

/// A socket listening on a free port of this machine, and that port.
struct Listener {
    std::unique_ptr<TcpSocket> socket;
    std::uint16_t port = 0;

    explicit Listener(int backlog = 1)
    {
        SocketError error = SocketError::k_none;
        socket = TcpSocket::create(error);
        const auto bound = socket->bind({k_loopback, 0}, error);
        EXPECT_TRUE(bound && socket->listen(backlog, error));
        port = bound ? bound->port : 0;
    }

    std::unique_ptr<TcpSocket> accept()
    {
        SocketError error = SocketError::k_none;
        if (!socket->waitReadable(1000, error))
            return nullptr;
        auto accepted = socket->accept(error);
        return accepted ? std::move(accepted->socket) : nullptr;
    }
};

/// Stands a look-up in for the system's for as long as it lives.
struct StandInLookup {
    explicit StandInLookup(HostLookup lookup) { setHostLookup(std::move(lookup)); }
    ~StandInLookup() { setHostLookup({}); }
};

HostAddress loopbackAddress(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(k_loopback);
    const auto* bytes = reinterpret_cast<const std::byte*>(&address);
    return {{bytes, bytes + sizeof address}};
}

} // namespace

TEST(TcpConnection, CarriesBytesBothWaysThroughALoopbackListener)
{
    Listener listener;
    ASSERT_NE(listener.port, 0);
    SocketError error = SocketError::k_none;
    EXPECT_FALSE(listener.socket->waitReadable(1, error));

    const auto client = TcpConnection::connect("127.0.0.1", listener.port, 1000);
    ASSERT_TRUE(client);
    const auto server = listener.accept();
    ASSERT_TRUE(server);
    EXPECT_TRUE(client->send("ping", 1000));
    char buffer[8];
    EXPECT_EQ(server->receive(buffer, error), 4);
    EXPECT_EQ(std::string_view(buffer, 4), "ping");
    EXPECT_EQ(server->send(std::string_view("pong"), error), 4);
    EXPECT_EQ(receiveText(*client, 1000), "pong");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client->receive(buffer, 50), TcpConnection::k_nothingYet);
    EXPECT_GE(millisecondsSince(start), 45);
}

TEST(TcpConnection, ReceiveReturnsAtOnceOnceThePeerHasClosed)
{
    Listener listener;
    const auto client = TcpConnection::connect("127.0.0.1", listener.port, 1000);
    SocketError error = SocketError::k_none;
    listener.accept()->send(std::string_view("last"), error);
    EXPECT_EQ(receiveText(*client, 1000), "last");

    const auto start = std::chrono::steady_clock::now();
    char buffer[8];
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_EQ(client->receive(buffer, 5000), 0);
    EXPECT_LT(millisecondsSince(start), 1000);
}

// Reading the close does not set errno: whatever an earlier call left there, even a word to try again, the receive
// ends at the close. The receive runs on a thread of its own, so that one that spins on fails here.
TEST(TcpConnection, APeersCloseEndsAReceiveWhateverErrnoHeldBefore)
{
    Listener listener;
    const std::shared_ptr<TcpConnection> client = TcpConnection::connect("127.0.0.1", listener.port, 1000);
    ASSERT_TRUE(client);
    ASSERT_TRUE(listener.accept()) << "and closed at once";
    const auto received = std::make_shared<std::promise<std::ptrdiff_t>>();
    std::future<std::ptrdiff_t> count = received->get_future();
    std::thread([client, received] {
        char buffer[8];
        errno = EAGAIN;
        received->set_value(client->receive(buffer, 5000));
    }).detach();
    ASSERT_EQ(count.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "still receiving";
    EXPECT_EQ(count.get(), 0);
    EXPECT_TRUE(client->close());
}

TEST(TcpConnection, SaysWhyItCouldNotConnectOrBind)
{
    // A port held bound but not listening refuses a connection, and nothing else can take it while it is held.
    SocketError error = SocketError::k_none;
    const auto held = TcpSocket::create(error);
    const auto bound = held->bind({k_loopback, 0}, error);
    ASSERT_TRUE(bound);
    const std::uint16_t unused = bound->port;
    EXPECT_EQ(TcpConnection::connect("127.0.0.1", unused, 1000, &error), nullptr);
    EXPECT_EQ(error, SocketError::k_refused);
    EXPECT_EQ(TcpConnection::connect("", unused, 1000, &error), nullptr);
    EXPECT_EQ(error, SocketError::k_unknownHost);

    const Listener taken;
    const auto second = TcpSocket::create(error);
    EXPECT_FALSE(second->bind({k_loopback, taken.port}, error));
    EXPECT_EQ(error, SocketError::k_addressInUse);

    // The look-up's own reason is kept.
    const StandInLookup down([](const std::string&, std::uint16_t, SocketError& why) {
        why = SocketError::k_networkDown;
        return std::vector<HostAddress>();
    });
    EXPECT_EQ(TcpConnection::connect("updates.test", 80, 1000, &error), nullptr);
    EXPECT_EQ(error, SocketError::k_networkDown);
}

// A peer that closes with bytes unread resets the connection: a receive ends there, the close that follows is not
// clean, and every send after it tells of the reset.
TEST(TcpConnection, APeerThatResetsIsSeenToHaveReset)
{
    const auto resetBy = [](Listener& listener, const auto& send) {
        const auto server = listener.accept();
        ASSERT_TRUE(server);
        send();
        SocketError error = SocketError::k_none;
        ASSERT_TRUE(server->waitReadable(1000, error));
        server->close(error);
    };
    char buffer[8];

    Listener first;
    const auto connection = TcpConnection::connect("127.0.0.1", first.port, 1000);
    ASSERT_TRUE(connection);
    resetBy(first, [&] { EXPECT_TRUE(connection->send("unread", 1000)); });
    EXPECT_EQ(connection->receive(buffer, 1000), 0);
    EXPECT_FALSE(connection->close());

    Listener second;
    SocketError error = SocketError::k_none;
    const auto socket = TcpSocket::create(error);
    ASSERT_TRUE(socket->connect({k_loopback, second.port}, error));
    resetBy(second, [&] { EXPECT_EQ(socket->send(std::string_view("unread"), error), 6); });
    EXPECT_LT(socket->receive(buffer, error), 0);
    for (int send = 0; send < 2; ++send) {
        error = SocketError::k_none;
        EXPECT_LT(socket->send(std::string_view("more"), error), 0) << send;
        EXPECT_EQ(error, SocketError::k_connectionReset) << send;
    }
}

TEST(TcpConnection, TheLookUpAndEveryAddressTriedShareTheOneTime)
{
    std::promise<void> answer;
    const std::shared_future<void> answered = answer.get_future().share();
    {
        const StandInLookup silent([answered](const std::string&, std::uint16_t, SocketError&) {
            answered.wait();
            return std::vector<HostAddress>();
        });
        const auto start = std::chrono::steady_clock::now();
        SocketError error = SocketError::k_none;
        EXPECT_EQ(TcpConnection::connect("updates.test", 80, 300, &error), nullptr);
        EXPECT_EQ(error, SocketError::k_timedOut);
        EXPECT_LT(millisecondsSince(start), 1000);
    }
    answer.set_value();

    // A listener whose queue is full takes no more connections, and leaves each try waiting.
    Listener full(0);
    std::vector<std::unique_ptr<TcpConnection>> queued;
    while (queued.size() < 8)
        if (auto connection = TcpConnection::connect("127.0.0.1", full.port, 200); connection)
            queued.push_back(std::move(connection));
        else
            break;
    ASSERT_LT(queued.size(), 8U);
    const StandInLookup six([&](const std::string&, std::uint16_t, SocketError&) {
        return std::vector<HostAddress>(6, loopbackAddress(full.port));
    });
    const auto start = std::chrono::steady_clock::now();
    SocketError error = SocketError::k_none;
    EXPECT_EQ(TcpConnection::connect("updates.test", 80, 300, &error), nullptr);
    EXPECT_EQ(error, SocketError::k_timedOut);
    EXPECT_LT(millisecondsSince(start), 900);
}
