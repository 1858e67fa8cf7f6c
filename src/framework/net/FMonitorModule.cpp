#include "framework/net/FMonitorModule.h"

#include "framework/core/FMemoryManager.h"
#include "platform/TcpConnection.h"

#include <algorithm>

namespace {

constexpr std::string_view k_switch = "/debug";
constexpr int k_periodMs = 50;
constexpr int k_figuresPeriodMs = 1000;
constexpr int k_timeoutMs = 1000;

} // namespace

std::optional<std::string> FMonitorModule::hostFromArguments(std::span<const std::string> arguments)
{
    if (arguments.empty() || !arguments.front().starts_with(k_switch))
        return {};
    const std::string& first = arguments.front();
    return first.size() > k_switch.size() + 1 ? first.substr(k_switch.size() + 1) : "localhost";
}

FMonitorModule::FMonitorModule(std::string host, std::uint16_t port)
    : FThreadedModule(ModuleLevel::k_monitor, k_periodMs), m_host(std::move(host)), m_port(port)
{
}

FMonitorModule::~FMonitorModule() = default;

void FMonitorModule::startHook()
{
    m_connection = platform::TcpConnection::connect(m_host, m_port, k_timeoutMs);
    if (!m_connection)
        return frameworkLog.write("No debug monitor answers at {}", m_host);
    provide(*this);
    provide<FLogListener>(*this);
    requestUpdate();
}

void FMonitorModule::stopHook()
{
    flush();
}

template <class... Fields>
void FMonitorModule::send(std::string_view record, const Fields&... fields)
{
    std::string text;
    const auto append = [&text](std::string field) {
        // Neither separator can be escaped.
        std::ranges::replace(field, '&', '+');
        std::erase(field, '\0');
        text += field + '&';
    };
    append(std::string(record));
    (append(fmt::format("{}", fields)), ...);

    const std::lock_guard lock(m_outputMutex);
    m_output += text + '\0';
}

void FMonitorModule::flush()
{
    std::unique_lock lock(m_outputMutex);
    const std::string output = std::exchange(m_output, {});
    lock.unlock();
    if (m_connection && !m_connection->send(output, k_timeoutMs))
        m_connection.reset();
}

void FMonitorModule::update(int elapsedMs)
{
    m_sinceFiguresMs += elapsedMs;
    if (m_sinceFiguresMs >= k_figuresPeriodMs) {
        send("MSG_FPS", m_frames.exchange(0) * 1000 / std::exchange(m_sinceFiguresMs, 0));
        const FMemoryManager::Figures figures = FMemoryManager::figures();
        sendChange("MSG_RAM_ALLOCATION", "MSG_RAM_DEALLOCATION", m_ram, figures.ram);
        sendChange("MSG_VRAM_ALLOCATION", "MSG_VRAM_DEALLOCATION", m_videoMemory, figures.videoMemory);
    }
    flush();
    requestUpdate();
}

void FMonitorModule::sendChange(std::string_view grown, std::string_view shrunk, std::int64_t& known,
                                std::int64_t current)
{
    if (const std::int64_t change = current - std::exchange(known, current))
        send(change > 0 ? grown : shrunk, std::abs(change));
}

void FMonitorModule::onLogLine(const FLogChannel& channel, std::string_view text)
{
    const std::lock_guard lock(m_channelsMutex);
    if (m_announcedChannels.insert(channel.name()).second)
        send("MSG_LOG_TYPE", channel.name());
    send("MSG_LOG", channel.name(), text);
}

void FMonitorModule::clearWidgets()
{
    send("MSG_CLEAR_WIDGETS");
}

void FMonitorModule::addWidget(const void* parent, const void* widget, std::string_view description)
{
    send("MSG_ADD_WIDGET", parent, widget, description);
}

void FMonitorModule::reparentWidget(const void* widget, const void* parent)
{
    send("MSG_REPARENT_WIDGET", widget, parent);
}

void FMonitorModule::assetCreated(const void* asset)
{
    send("MSG_ASSET_NEW", asset);
}

void FMonitorModule::assetNamed(const void* asset, std::string_view name, std::string_view type)
{
    send("MSG_ASSET_NAME", asset, name);
    send("MSG_ASSET_TYPE", asset, type);
}

void FMonitorModule::assetStateChanged(const void* asset, int state)
{
    send("MSG_ASSET_STATE", asset, state);
}

void FMonitorModule::assetDeleted(const void* asset)
{
    send("MSG_ASSET_DELETE", asset);
}
