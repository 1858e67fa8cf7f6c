#pragma once

#include "framework/core/FLog.h"
#include "framework/core/FThreadedModule.h"

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace platform {
class TcpConnection;
}

/// Reports log lines, memory, frame rate, widgets and assets to a monitor program over TCP. A record is its name
/// and its fields, each followed by '&', then a zero byte. Reporting never blocks the caller, on any thread.
///
/// It is a service only while it is connected: `if (auto* monitor = findService<FMonitorModule>())`.
class FMonitorModule final : public FThreadedModule, private FLogListener {
public:
    static constexpr std::uint16_t k_port = 11111;

    /// The host that a command line asks for with "/debug" or "/debug:host", if it does.
    static std::optional<std::string> hostFromArguments(std::span<const std::string> arguments);

    /// If nobody listens there, the program runs on without a monitor.
    explicit FMonitorModule(std::string host, std::uint16_t port = k_port);
    ~FMonitorModule() override;

    /// Counts a frame for the frame rate.
    void onFrame() { ++m_frames; }

    void clearWidgets();
    void addWidget(const void* parent, const void* widget, std::string_view description);
    void reparentWidget(const void* widget, const void* parent);

    void assetCreated(const void* asset);
    void assetNamed(const void* asset, std::string_view name, std::string_view type);
    void assetStateChanged(const void* asset, int state);
    void assetDeleted(const void* asset);

private:
    void startHook() override;
    void stopHook() override;
    void update(int elapsedMs) override;
    void onLogLine(const FLogChannel& channel, std::string_view text) override;

    template <class... Fields>
    void send(std::string_view record, const Fields&... fields);
    void sendChange(std::string_view grown, std::string_view shrunk, std::int64_t& known, std::int64_t current);
    void flush();

    std::string m_host;
    std::uint16_t m_port;
    std::unique_ptr<platform::TcpConnection> m_connection;
    std::atomic<int> m_frames = 0;
    int m_sinceFiguresMs = 0;
    std::int64_t m_ram = 0;
    std::int64_t m_videoMemory = 0;

    std::mutex m_outputMutex;
    std::string m_output;
    std::mutex m_channelsMutex;
    std::set<std::string_view> m_announcedChannels;
};
