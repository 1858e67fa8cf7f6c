#include "framework/core/FMemoryManager.h"
#include "framework/core/FString.h"
#include "framework/net/FMonitorModule.h"
#include "platform/Descriptor.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace testing;

namespace {

/// Stands in for the monitor program, on a free port of this machine.
class Listener {
public:
    Listener()
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        auto* name = reinterpret_cast<sockaddr*>(&address);
        EXPECT_EQ(bind(m_socket.get(), name, size), 0);
        listen(m_socket.get(), 1);
        getsockname(m_socket.get(), name, &size);
        port = ntohs(address.sin_port);
    }

    std::string receiveAll() const
    {
        const platform::Descriptor peer(accept(m_socket.get(), nullptr, nullptr));
        std::string text(65536, '\0');
        text.resize(recv(peer.get(), text.data(), text.size(), MSG_WAITALL));
        return text;
    }

    std::uint16_t port;

private:
    platform::Descriptor m_socket{socket(AF_INET, SOCK_STREAM, 0)};
};

} // namespace

TEST(Monitor, IsAskedForByTheFirstArgument)
{
    const auto host = [](std::vector<std::string> arguments) { return FMonitorModule::hostFromArguments(arguments); };
    EXPECT_EQ(host({"/debug"}), "localhost");
    EXPECT_EQ(host({"/debug:bench-pc"}), "bench-pc");
    EXPECT_EQ(host({"other", "/debug"}), std::nullopt);
    EXPECT_EQ(host({}), std::nullopt);
}

TEST(Monitor, SendsLogLinesFiguresAndObjects)
{
    const Listener listener;
    {
        TestContext context;
        auto& monitor = context.addModule<FMonitorModule>("127.0.0.1", listener.port);
        context.startModules();
        frameworkLog.write("salt & pepper");
        frameworkLog.write("again");
        monitor.addWidget(nullptr, nullptr, "FLabel");
        monitor.onFrame();
        FMemoryManager::countVideoMemory(4096);
        context.advance(1000, 50);
        FMemoryManager::countVideoMemory(-4096);
        context.advance(1000, 50);
    }
    const std::string received = listener.receiveAll();
    const auto records = FString::split(received, '\0');
    EXPECT_THAT(records, IsSupersetOf({"MSG_LOG&Framework&salt + pepper&", "MSG_ADD_WIDGET&0x0&0x0&FLabel&",
                                       "MSG_FPS&1&", "MSG_VRAM_ALLOCATION&4096&", "MSG_VRAM_DEALLOCATION&4096&"}));
    EXPECT_THAT(records, Contains("MSG_LOG_TYPE&Framework&").Times(1));
}

TEST(Monitor, TheProgramRunsOnWhenNobodyListensOrTheListenerLeaves)
{
    auto listener = std::make_unique<Listener>();
    const std::uint16_t port = listener->port;
    for (const bool listening : {true, false}) {
        TestContext context;
        context.addModule<FMonitorModule>("127.0.0.1", port);
        context.startModules();
        EXPECT_EQ(findService<FMonitorModule>() != nullptr, listening);
        listener.reset();
        context.advance(3000, 50);
    }
}
