#pragma once

#include "framework/net/FNetworkListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {
class TcpConnection;
}

/// A plain HTTP/1.x client: one exchange at a time, a body read only by its Content-Length, no redirects. Every
/// byte of a response is taken as hostile: the header, the status and the length are read within fixed bounds.
///
/// The network module makes it. A GET runs on the network thread and holds the request until its last event.
class FHttpRequest : public std::enable_shared_from_this<FHttpRequest> {
public:
    enum class Version { k_http10 = 0, k_http11 = 1 };

    static constexpr int k_defaultTimeoutMs = 30000;
    static constexpr std::size_t k_defaultMaxContentLength = 1 << 20;
    /// The most that the status line and the headers, with the body bytes that come with them, may take.
    static constexpr std::size_t k_headerSize = 1024;

    FHttpRequest(Version version, std::uint16_t port, FNetworkListener& listener);
    ~FHttpRequest();

    /// The whole of an exchange, from connecting to the last body byte, must fit in it.
    void setResponseTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    /// A response that announces a longer body fails.
    void setMaxContentLength(std::size_t bytes) { m_maxContentLength = bytes; }

    int statusCode() const { return m_status; }
    const std::string& reasonPhrase() const { return m_reason; }

    /// Ends the connection, if there is one; false when the system reported a failure in closing it.
    bool close();

    /// Posts the exchange to the network thread and returns at once; it ends with `onCompleted` or `onError`.
    void get(const std::string& host, const std::string& path);
    void get(std::string_view url);

    /// These run on the caller's thread and leave the connection open for `readResponse`. True when sent.
    bool post(const std::string& host, const std::string& path, std::string_view data, std::string_view contentType);
    bool post(std::string_view url, std::string_view data, std::string_view contentType);
    /// The data between a delimiter of random characters and that delimiter again followed by the trailer.
    bool postMultipart(const std::string& host, const std::string& path, std::string_view data,
                       std::string_view contentType, const std::string& trailer);
    bool postMultipart(std::string_view url, std::string_view data, std::string_view contentType,
                       const std::string& trailer);

    /// Reads one response on the calling thread: true when its body was delivered; every false has raised `onError`.
    bool readResponse(int timeoutMs);
    bool readResponse() { return readResponse(m_timeoutMs); }

    /// The GET itself, on the network thread.
    void exchange(const std::string& host, const std::string& path);

    /// "http://" is dropped, in that case only; the host runs to the first "/", which starts the path.
    static std::pair<std::string, std::string> splitUrl(std::string_view url);
    /// The text of a GET: its line, the host (with the port when it is not 80) and an empty line. In this and in the
    /// header of a POST, a character of the path that no request line may carry is written in its "%" form.
    static std::string getText(Version version, std::uint16_t port, const std::string& host, const std::string& path);
    /// The header of a POST of so many bytes: always HTTP/1.0, with no host.
    static std::string postHeader(const std::string& path, std::string_view contentType, std::size_t length);

private:
    class Deadline;

    bool connectTo(const std::string& host, int timeoutMs);
    bool sendAll(std::string_view bytes, int timeoutMs);
    bool read(const Deadline& deadline);
    bool fail(int code);

    FNetworkListener& m_listener;
    Version m_version;
    std::uint16_t m_port;
    int m_timeoutMs = k_defaultTimeoutMs;
    std::size_t m_maxContentLength = k_defaultMaxContentLength;
    int m_status = 200;
    std::string m_reason = "OK";
    std::unique_ptr<platform::TcpConnection> m_connection;
    /// Once a connect or a send failed, every later exchange fails too: a new try takes a new request.
    bool m_failed = false;
};
