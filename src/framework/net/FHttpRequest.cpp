#include "framework/net/FHttpRequest.h"

#include "framework/core/FRandom.h"
#include "framework/core/FString.h"
#include "framework/net/FNetworkModule.h"
#include "platform/Clock.h"
#include "platform/TcpConnection.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint16_t k_standardPort = 80;
constexpr std::size_t k_bodyPieceSize = 1024;
constexpr std::size_t k_delimiterCharacters = 32;
constexpr std::string_view k_lineEnd = "\r\n";
constexpr std::string_view k_headerEnd = "\r\n\r\n";
constexpr std::string_view k_noReason = "No error description given by server.";

/// What goes on the wire: characters above 127 become '-'.
std::string wire(const std::string& text)
{
    return FString::toAscii(FString::fromUtf8(text));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Only the characters of a name or an address may reach the resolver and the Host line: a space, a line end or a
/// "/" would turn the rest of it into more of the request.
bool isHostName(std::string_view host)
{
    return !host.empty() && std::ranges::all_of(host, [](char c) {
        return isLetter(c) || isDigit(c) || std::string_view("-._:[]").find(c) != std::string_view::npos;
    });
}

/// A header value ends at its line; one that holds a line end of its own would add headers.
bool isHeaderValue(std::string_view value)
{
    return std::ranges::none_of(value, [](char c) { return c == '\r' || c == '\n'; });
}

/// The path as the request line may carry it: a character that no request target may hold, such as a space, a
/// line end or a quote, is written as "%" and its two hexadecimal digits; an empty path asks for the root.
std::string requestTarget(std::string_view path)
{
    if (path.empty())
        return "/";
    constexpr std::string_view k_hex = "0123456789ABCDEF";
    std::string target;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7F || std::string_view("\"#<>[\\]^`{|}").find(c) != std::string_view::npos) {
            target += '%';
            target += k_hex[byte >> 4];
            target += k_hex[byte & 15];
        } else {
            target += c;
        }
    }
    return target;
}

/// The status code and its reason, from the first line of the header; nothing when the line has no code.
std::optional<std::pair<int, std::string>> parseStatusLine(std::string_view header)
{
    const std::string_view line = header.substr(0, header.find('\n'));
    std::size_t at = line.find(' ');
    if (at == line.npos)
        return {};
    at = line.find_first_not_of(' ', at);
    if (at == line.npos || !isDigit(line[at]))
        return {};
    int code = 0;
    for (int digits = 0; at < line.size() && isDigit(line[at]) && digits < 9; ++at, ++digits)
        code = code * 10 + (line[at] - '0');
    const std::size_t space = line.find(' ', at);
    const std::size_t reason = space == line.npos ? line.npos : line.find_first_not_of(' ', space);
    return std::pair(code, reason == line.npos ? std::string(k_noReason) : std::string(line.substr(reason)));
}

/// The value of a header line that starts with the name, if it does.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view name, bool anyCase = false)
{
    if (line.size() < name.size())
        return {};
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char c = line[at];
        if (c != name[at] && !(anyCase && isLetter(c) && (c ^ 0x20) == name[at]))
            return {};
    }
    return FString::trim(line.substr(name.size()));
}

/// The length that the header announces, if it announces one of at most `most` bytes. Only a line of its own
/// counts, in either of the two spellings; two lines that disagree, or a transfer coding, which this client does
/// not read, leave the body's end unknown.
std::optional<std::size_t> parseContentLength(std::string_view header, std::size_t most)
{
    std::optional<std::size_t> found;
    for (std::size_t start = header.find('\n'); start != header.npos;) {
        const std::size_t end = header.find('\n', start + 1);
        const std::string_view line = header.substr(start + 1, end == header.npos ? header.npos : end - start - 1);
        start = end;
        if (valueOf(line, "Transfer-Encoding:", true))
            return {};
        auto value = valueOf(line, "Content-Length:");
        if (!value)
            value = valueOf(line, "Content-length:");
        if (!value)
            continue;
        if (!FString::isDigits(*value))
            return {};
        std::size_t length = 0;
        for (const char digit : *value) {
            // Checked before it grows, so that no limit, not even the largest, lets a long number wrap round.
            const auto units = static_cast<std::size_t>(digit - '0');
            if (units > most || length > (most - units) / 10)
                return {};
            length = length * 10 + units;
        }
        if (found && *found != length)
            return {};
        found = length;
    }
    return found;
}

} // namespace

/// The time that an exchange has left.
class FHttpRequest::Deadline {
public:
    explicit Deadline(int milliseconds) : m_end(milliseconds) {}

    /// Never below 0, which asks the socket only for what has already arrived.
    int remainingMs() const { return static_cast<int>(std::max<std::int64_t>(0, m_end - m_clock.now())); }
    bool isPast() const { return m_clock.now() >= m_end; }

private:
    platform::SystemClock m_clock;
    std::int64_t m_end;
};

FHttpRequest::FHttpRequest(Version version, std::uint16_t port, FNetworkListener& listener)
    : m_listener(listener), m_version(version), m_port(port)
{
}

FHttpRequest::~FHttpRequest() = default;

bool FHttpRequest::close()
{
    const bool closed = !m_connection || m_connection->close();
    m_connection.reset();
    return closed;
}

void FHttpRequest::get(const std::string& host, const std::string& path)
{
    service<FNetworkModule>().postGet(shared_from_this(), host, path);
}

void FHttpRequest::get(std::string_view url)
{
    const auto [host, path] = splitUrl(url);
    get(host, path);
}

bool FHttpRequest::post(const std::string& host, const std::string& path, std::string_view data,
                        std::string_view contentType)
{
    const std::string text = postHeader(wire(path), contentType, data.size()) + std::string(data);
    if (!isHeaderValue(contentType) || !connectTo(host, m_timeoutMs) || !sendAll(text, m_timeoutMs))
        return fail(FNetworkListener::k_notSent);
    m_listener.onPostSent(*this);
    return true;
}

bool FHttpRequest::post(std::string_view url, std::string_view data, std::string_view contentType)
{
    const auto [host, path] = splitUrl(url);
    return post(host, path, data, contentType);
}

bool FHttpRequest::postMultipart(const std::string& host, const std::string& path, std::string_view data,
                                 std::string_view contentType, const std::string& trailer)
{
    FRandom& random = service<FRandom>();
    std::string delimiter = "--";
    for (std::size_t count = 0; count < k_delimiterCharacters; ++count)
        delimiter += static_cast<char>(random.range(33, 122));
    delimiter += "--";
    delimiter += k_headerEnd;
    const std::string closing = std::string(k_lineEnd) + delimiter + wire(trailer);
    return post(host, path, delimiter + std::string(data) + closing, contentType);
}

bool FHttpRequest::postMultipart(std::string_view url, std::string_view data, std::string_view contentType,
                                 const std::string& trailer)
{
    const auto [host, path] = splitUrl(url);
    return postMultipart(host, path, data, contentType, trailer);
}

bool FHttpRequest::readResponse(int timeoutMs)
{
    return read(Deadline(timeoutMs));
}

void FHttpRequest::exchange(const std::string& host, const std::string& path)
{
    const Deadline deadline(m_timeoutMs);
    if (!connectTo(host, deadline.remainingMs()) ||
        !sendAll(getText(m_version, m_port, wire(host), wire(path)), deadline.remainingMs())) {
        fail(FNetworkListener::k_notSent);
        return;
    }
    m_listener.onRequestSent(*this);
    const bool delivered = read(deadline);
    const bool closed = close();
    if (delivered && closed)
        m_listener.onCompleted(*this);
    else if (delivered)
        m_listener.onError(*this, FNetworkListener::k_notClosed);
}

std::pair<std::string, std::string> FHttpRequest::splitUrl(std::string_view url)
{
    if (url.starts_with("http://"))
        url.remove_prefix(7);
    const std::size_t slash = std::min(url.find('/'), url.size());
    return {std::string(url.substr(0, slash)), std::string(url.substr(slash))};
}

std::string FHttpRequest::getText(Version version, std::uint16_t port, const std::string& host, const std::string& path)
{
    std::string text = "GET " + requestTarget(path);
    if (version == Version::k_http10)
        text += " HTTP/1.0";
    else if (version == Version::k_http11)
        text += " HTTP/1.1";
    text += std::string(k_lineEnd) + "Host: " + host;
    if (port != k_standardPort)
        text += ":" + std::to_string(port);
    return text + std::string(k_headerEnd);
}

std::string FHttpRequest::postHeader(const std::string& path, std::string_view contentType, std::size_t length)
{
    const std::string end(k_lineEnd);
    return "POST " + requestTarget(path) + " HTTP/1.0" + end + "Content-Type: " + std::string(contentType) + end +
           "Content-Length: " + std::to_string(length) + std::string(k_headerEnd);
}

bool FHttpRequest::connectTo(const std::string& host, int timeoutMs)
{
    if (!m_failed && !m_connection && isHostName(host))
        m_connection = platform::TcpConnection::connect(host, m_port, timeoutMs);
    m_failed = !m_connection;
    return !m_failed;
}

bool FHttpRequest::sendAll(std::string_view bytes, int timeoutMs)
{
    if (!m_failed && !m_connection->send(bytes, timeoutMs)) {
        m_failed = true;
        close();
    }
    return !m_failed;
}

bool FHttpRequest::read(const Deadline& deadline)
{
    if (!m_connection)
        return fail(FNetworkListener::k_noResponse);
    std::string header(k_headerSize, '\0');
    std::size_t arrived = 0;
    std::size_t end;
    while ((end = std::string_view(header.data(), arrived).find(k_headerEnd)) == std::string_view::npos) {
        if (arrived == header.size() || deadline.isPast())
            return fail(FNetworkListener::k_noResponse);
        const std::ptrdiff_t count = m_connection->receive(std::span(header).subspan(arrived), deadline.remainingMs());
        if (count <= 0)
            return fail(FNetworkListener::k_noResponse);
        arrived += static_cast<std::size_t>(count);
    }

    const std::string_view text(header.data(), end);
    const auto status = parseStatusLine(text);
    if (!status)
        return fail(FNetworkListener::k_noResponse);
    std::tie(m_status, m_reason) = *status;
    if (m_status != 100 && m_status != 200)
        return fail(m_status);
    const auto length = parseContentLength(text, m_maxContentLength);
    if (!length)
        return fail(FNetworkListener::k_noResponse);

    std::string body(*length, '\0');
    const std::size_t bodyStart = end + k_headerEnd.size();
    std::size_t received = std::min(arrived - bodyStart, body.size());
    std::copy_n(header.begin() + static_cast<std::ptrdiff_t>(bodyStart), received, body.begin());
    while (received < body.size()) {
        if (deadline.isPast())
            return fail(FNetworkListener::k_noResponse);
        const std::size_t piece = std::min(body.size() - received, k_bodyPieceSize);
        const std::ptrdiff_t count =
            m_connection->receive(std::span(body).subspan(received, piece), deadline.remainingMs());
        if (count <= 0)
            return fail(FNetworkListener::k_noResponse);
        received += static_cast<std::size_t>(count);
    }
    m_listener.onResponseData(*this, body);
    return true;
}

bool FHttpRequest::fail(int code)
{
    m_listener.onError(*this, code);
    return false;
}
