#include "platform/SingleInstance.h"

#include <fmt/core.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace platform {
namespace {

constexpr int k_answerTimeoutMs = 1200;
constexpr int k_commandLineTimeoutMs = 100;
constexpr std::size_t k_longestCommandLine = 4096;
constexpr int k_shortOfRoomRetryMs = 100;

Descriptor makeSocket()
{
    return Descriptor(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

/// Anyone may bind or connect to an abstract address, so each side checks who the other is.
bool isSameUser(const Descriptor& connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

bool sendMessage(const Descriptor& connection, std::string text)
{
    text.resize(std::min(text.size(), k_longestCommandLine - 1));
    return send(connection.get(), text.c_str(), text.size() + 1, MSG_NOSIGNAL) > 0;
}

std::optional<std::string> receiveMessage(const Descriptor& connection, int timeoutMs)
{
    std::array<char, k_longestCommandLine + 1> text{};
    if (!connection.waitReadable(timeoutMs) || recv(connection.get(), text.data(), k_longestCommandLine, 0) <= 0)
        return {};
    return text.data();
}

/// Whether a connection could not be taken for want of descriptors or memory, which a later try may find.
bool isShortOfRoom(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

/// The folder as every name of it leads to it: links followed, "." and ".." gone. Its missing part stays as written.
std::string oneNameOf(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : path.lexically_normal().string();
}

} // namespace

SingleInstance::~SingleInstance()
{
    stopAnswering();
}

SingleInstance::Claim SingleInstance::claim(const std::string& dataFolder, const std::string& commandLine)
{
    sockaddr_un address{.sun_family = AF_UNIX};
    fmt::format_to_n(address.sun_path + 1, sizeof address.sun_path - 1, "instance-{}-{:x}", getuid(),
                     std::hash<std::string>()(oneNameOf(dataFolder)));
    const auto* name = reinterpret_cast<const sockaddr*>(&address);

    Descriptor own = makeSocket();
    if (bind(own.get(), name, sizeof address) == 0 && listen(own.get(), SOMAXCONN) == 0) {
        m_listener = std::move(own);
        return k_first;
    }
    if (errno != EADDRINUSE)
        return k_first; // A system without such sockets should still let the game start.

    const Descriptor other = makeSocket();
    if (connect(other.get(), name, sizeof address) != 0)
        return k_noAnswer;
    if (!isSameUser(other))
        return k_first;
    return sendMessage(other, commandLine) && receiveMessage(other, k_answerTimeoutMs) ? k_handedOver : k_noAnswer;
}

std::optional<std::string> SingleInstance::poll()
{
    const std::lock_guard lock(m_mutex);
    if (m_commandLines.empty())
        return {};
    std::string commandLine = std::move(m_commandLines.front());
    m_commandLines.pop_front();
    return commandLine;
}

void SingleInstance::answer(std::function<bool()> open)
{
    if (!m_listener || m_answerer.joinable())
        return;
    m_wake = Descriptor(eventfd(0, EFD_CLOEXEC));
    if (m_wake)
        m_answerer = std::jthread([this, open = std::move(open)] { serve(open); });
}

void SingleInstance::stopAnswering()
{
    if (m_answerer.joinable()) {
        const std::uint64_t one = 1;
        (void)!write(m_wake.get(), &one, sizeof one);
        m_answerer.join();
    }
}

void SingleInstance::serve(const std::function<bool()>& open)
{
    // Starts that came as this process began to close wait unanswered, to try again once the answers have ended.
    std::vector<Descriptor> unanswered;
    for (;;) {
        // Sleeps until a start calls or the answers end.
        std::array<pollfd, 2> waits{{{m_listener.get(), POLLIN, 0}, {m_wake.get(), POLLIN, 0}}};
        if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents != 0)
            return;
        Descriptor other(accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!other && isShortOfRoom(errno)) {
            // The start stays queued and the listener readable: trying again at once would take a whole core.
            if (m_wake.waitReadable(k_shortOfRoomRetryMs))
                return;
            continue;
        }
        if (!other || !isSameUser(other))
            continue;
        auto commandLine = receiveMessage(other, k_commandLineTimeoutMs);
        if (!commandLine)
            continue;
        if (!open()) {
            unanswered.push_back(std::move(other));
            continue;
        }
        // Queued before the answer, so that the command line is here by the time the other process has handed it over.
        {
            const std::lock_guard lock(m_mutex);
            m_commandLines.push_back(std::move(*commandLine));
        }
        sendMessage(other, "");
    }
}

} // namespace platform
