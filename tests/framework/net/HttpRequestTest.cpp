#include "LoopbackServer.h"
#include "framework/core/FRandom.h"
#include "framework/net/FNetworkModule.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <atomic>
#include <limits>

using namespace testing;

namespace {

using Then = LoopbackServer::Then;

/// Writes down each event, and what came with it.
class Events : public FNetworkListener {
public:
    void onError(FHttpRequest&, int code) override { note("error " + std::to_string(code)); }
    void onRequestSent(FHttpRequest&) override { note("sent"); }
    void onResponseData(FHttpRequest&, std::string_view body) override
    {
        this->body = body;
        note("data " + std::to_string(body.size()));
    }
    void onPostSent(FHttpRequest&) override { note("posted"); }
    void onCompleted(FHttpRequest&) override { note("completed"); }

    void note(std::string event)
    {
        const std::lock_guard lock(m_mutex);
        if (!event.starts_with("sent") && !event.starts_with("data"))
            ended = true;
        m_seen.push_back(std::move(event));
    }
    void clear()
    {
        const std::lock_guard lock(m_mutex);
        m_seen.clear();
        body.clear();
        ended = false;
    }
    std::vector<std::string> seen()
    {
        const std::lock_guard lock(m_mutex);
        return m_seen;
    }

    std::string body;
    std::atomic<bool> ended = false;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_seen;
};

/// A network module in a stepped context: a GET runs when the test waits for it.
class HttpRequestTest : public Test {
protected:
    HttpRequestTest() : network(context.addModule<FNetworkModule>()) { context.startModules(); }

    std::vector<std::string> get(std::uint16_t port, const std::string& path = "/", int timeoutMs = 2000)
    {
        auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, port, events);
        request->setResponseTimeout(timeoutMs);
        request->setMaxContentLength(64 * 1024);
        request->get("http://127.0.0.1" + path);
        network.postJobAndWait([] {});
        return events.seen();
    }

    std::int64_t millisecondsOf(const std::function<void()>& work)
    {
        const platform::SystemClock clock;
        work();
        return clock.now();
    }

    TestContext context;
    FNetworkModule& network;
    Events events;
};

std::string header(std::string_view lines)
{
    return "HTTP/1.1 200 OK\r\n" + std::string(lines) + "\r\n\r\n";
}

} // namespace

TEST(HttpRequest, WritesItsRequestsAndSplitsItsAddresses)
{
    using enum FHttpRequest::Version;
    EXPECT_EQ(FHttpRequest::getText(k_http11, 80, "example", "/a?b"), "GET /a?b HTTP/1.1\r\nHost: example\r\n\r\n");
    EXPECT_EQ(FHttpRequest::getText(k_http10, 8080, "example", "/"), "GET / HTTP/1.0\r\nHost: example:8080\r\n\r\n");
    EXPECT_EQ(FHttpRequest::getText(k_http10, 79, "example", "/"), "GET / HTTP/1.0\r\nHost: example:79\r\n\r\n");
    EXPECT_EQ(FHttpRequest::postHeader("/p", "text/plain", 3),
              "POST /p HTTP/1.0\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\n");
    // Nothing of a path can end the request line or add a header; what a target may hold stays as it is.
    EXPECT_EQ(FHttpRequest::getText(k_http11, 80, "example", "/a b\r\nX: \"<{|}>\x7F#"),
              "GET /a%20b%0D%0AX:%20%22%3C%7B%7C%7D%3E%7F%23 HTTP/1.1\r\nHost: example\r\n\r\n");
    EXPECT_EQ(FHttpRequest::getText(k_http11, 80, "example", "/c.cgi?&a=b%20c&d=~_-!$'()*+,;=:@"),
              "GET /c.cgi?&a=b%20c&d=~_-!$'()*+,;=:@ HTTP/1.1\r\nHost: example\r\n\r\n");
    EXPECT_EQ(FHttpRequest::getText(k_http11, 80, "example", ""), "GET / HTTP/1.1\r\nHost: example\r\n\r\n");
    EXPECT_EQ(FHttpRequest::postHeader("/a\tb", "text/plain", 0),
              "POST /a%09b HTTP/1.0\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n\r\n");

    using Split = std::pair<std::string, std::string>;
    EXPECT_EQ(FHttpRequest::splitUrl("http://example/x"), Split("example", "/x"));
    EXPECT_EQ(FHttpRequest::splitUrl("HTTP://example/x"), Split("HTTP:", "//example/x"));
    EXPECT_EQ(FHttpRequest::splitUrl("example/x/y"), Split("example", "/x/y"));
    EXPECT_EQ(FHttpRequest::splitUrl("example:81"), Split("example:81", ""));
}

TEST_F(HttpRequestTest, SendsTheGetAndDeliversTheBodyOnce)
{
    const std::string reply = header("Content-Length: 20");
    ASSERT_EQ(reply.size(), 39);
    LoopbackServer server(reply + "abcdefghij0123456789");
    EXPECT_THAT(get(server.port(), "/a?b"), ElementsAre("sent", "data 20", "completed"));
    EXPECT_EQ(events.body, "abcdefghij0123456789");
    EXPECT_EQ(server.request(), "GET /a?b HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port()) + "\r\n\r\n");
}

TEST_F(HttpRequestTest, ReadsEachResponseWithinItsBounds)
{
    const std::string longHeader = header("X-Padding: " + std::string(2048, 'x') + "\r\nContent-Length: 1");
    const std::string header48 = header("Content-Length: 0\r\nX-Pad: 1");
    ASSERT_EQ(header48.size(), 48);
    const struct {
        std::string reply;
        Then then;
        std::string outcome;
    } cases[] = {
        {header("Content-Length: 5") + "hello", Then::k_keepOpen, "data 5"},
        {header48, Then::k_close, "data 0"},
        {header("Content-length: 3") + "abc", Then::k_close, "data 3"},
        {"HTTP/1.1 100 Continue\r\nContent-Length: 2\r\n\r\nok", Then::k_close, "data 2"},
        {header("Content-Length: 20") + "hello", Then::k_keepOpen, "error 1002"},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot", Then::k_close, "error 404"},
        {"HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1/b\r\nContent-Length: 0\r\n\r\n", Then::k_close, "error 301"},
        {header("Content-Length: 3 ") + "abc", Then::k_close, "data 3"},
        {header("Content-Length: 3") + "abcdef", Then::k_keepOpen, "data 3"},
        {header("Content-Length: 40") + std::string(80, 'b'), Then::k_keepOpen, "data 40"},
        {header("Content-Length: 3\r\nContent-Length: 3") + "abc", Then::k_close, "data 3"},
        {header("X-Note: Content-Length: 3") + "abc", Then::k_close, "error 1002"},
        {header("Content-Length: 3\r\nContent-Length: 2") + "abc", Then::k_close, "error 1002"},
        {header("Content-Length: 3x") + "abc", Then::k_close, "error 1002"},
        {header("Content-Length: 1/") + "123456789", Then::k_close, "error 1002"},
        // Only letters match in either case.
        {header("Transfer\rEncoding: x\r\nContent-Length: 3") + "abc", Then::k_close, "data 3"},
        {header("transfer-encoding: chunked\r\nContent-Length: 8") + "3\r\nabc\r\n0\r\n\r\n", Then::k_close,
         "error 1002"},
        {header("content-length: 3") + "abc", Then::k_close, "error 1002"},
        {header("Server: here") + "abc", Then::k_close, "error 1002"},
        {"HTTP/1.1200 OK\r\nContent-Length: 3\r\n\r\nabc", Then::k_close, "error 1002"},
        {header("Content-Length: -1") + "abc", Then::k_close, "error 1002"},
        {header("Content-Length: 4294967295") + "abc", Then::k_close, "error 1002"},
        {header("Content-Length: 99999999999999999999999") + "abc", Then::k_close, "error 1002"},
        {header("Content-Length: 65537") + "abc", Then::k_close, "error 1002"},
        {header("Content-Length: 65536") + std::string(65536, 'c'), Then::k_close, "data 65536"},
        // A code too long for its number is read no further than nine digits.
        {"HTTP/1.1 4294967496 OK\r\nContent-Length: 0\r\n\r\n", Then::k_close, "error 429496749"},
        {longHeader + "a", Then::k_close, "error 1002"},
        {"", Then::k_stayMute, "error 1002"},
    };
    for (const auto& [reply, then, outcome] : cases) {
        events.clear();
        LoopbackServer server(reply, then);
        const std::vector<std::string> seen = get(server.port(), "/", 300);
        EXPECT_THAT(seen, Contains(outcome)) << reply.substr(0, 60);
        EXPECT_EQ(seen.back(), outcome.starts_with("data") ? "completed" : outcome) << reply.substr(0, 60);
    }
}

TEST_F(HttpRequestTest, NoLimitLetsALengthPastTheLargestNumberWrapRound)
{
    // 2^64 + 3 and 10^20 + 3: each would read as a short body if its digits were let wrap round.
    for (const std::string length : {"18446744073709551619", "100000000000000000003"}) {
        events.clear();
        LoopbackServer server(header("Content-Length: " + length) + "abc");
        auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, server.port(), events);
        request->setResponseTimeout(300);
        request->setMaxContentLength(std::numeric_limits<std::size_t>::max());
        request->get("http://127.0.0.1/");
        network.postJobAndWait([] {});
        EXPECT_THAT(events.seen(), ElementsAre("sent", "error 1002")) << length;
    }
}

TEST_F(HttpRequestTest, KeepsTheStatusAndTheReasonOfTheLastResponse)
{
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, 80, events);
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_EQ(request->reasonPhrase(), "OK");
    const struct {
        std::string statusLine;
        int code;
        std::string reason;
    } cases[] = {
        {"HTTP/1.1 404 Not Found", 404, "Not Found\r"},
        {"HTTP/1.1   503", 503, "No error description given by server."},
        {"HTTP/1.0 200  All  fine", 200, "All  fine\r"},
    };
    for (const auto& [statusLine, code, reason] : cases) {
        LoopbackServer server(statusLine + "\r\nContent-Length: 0\r\n\r\n");
        request = network.createHttpRequest(FHttpRequest::Version::k_http11, server.port(), events);
        request->get("127.0.0.1/");
        network.postJobAndWait([] {});
        EXPECT_EQ(request->statusCode(), code) << statusLine;
        EXPECT_EQ(request->reasonPhrase(), reason) << statusLine;
    }
}

TEST_F(HttpRequestTest, OneDeadlineHoldsForTheWholeExchange)
{
    std::vector<LoopbackServer::Piece> trickle{{header("Content-Length: 20")}};
    for (int byte = 0; byte < 20; ++byte)
        trickle.push_back({"x", 60});
    LoopbackServer slow(trickle, Then::k_keepOpen);
    const std::int64_t slowMs = millisecondsOf([&] { get(slow.port(), "/", 400); });
    EXPECT_THAT(events.seen(), ElementsAre("sent", "error 1002"));
    EXPECT_THAT(slowMs, AllOf(Ge(390), Lt(900)));

    events.clear();
    LoopbackServer early(header("Content-Length: 20") + "hello", Then::k_close);
    EXPECT_LT(millisecondsOf([&] { get(early.port(), "/", 5000); }), 1000);
    EXPECT_THAT(events.seen(), ElementsAre("sent", "error 1002"));
}

TEST_F(HttpRequestTest, ARefusedConnectionFailsAndTheRequestStaysFailed)
{
    std::uint16_t unused;
    {
        LoopbackServer closed("", Then::k_stayMute);
        unused = closed.port();
        platform::TcpConnection::connect("127.0.0.1", unused, 1000);
    }
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, unused, events);
    request->get("127.0.0.1/");
    network.postJobAndWait([] {});
    EXPECT_THAT(events.seen(), ElementsAre("error 1000"));
    EXPECT_FALSE(request->post("127.0.0.1", "/p", "abc", "text/plain"));
    EXPECT_THAT(events.seen(), ElementsAre("error 1000", "error 1000"));

    // Also once there is a server to answer.
    events.clear();
    const auto listener = LoopbackServer::listenOnLoopback();
    request =
        network.createHttpRequest(FHttpRequest::Version::k_http11, listener->localAddress().endpoint().port, events);
    for (const std::string host : {"no such host", "127.0.0.1"}) {
        request->get(host, "/");
        network.postJobAndWait([] {});
    }
    EXPECT_THAT(events.seen(), ElementsAre("error 1000", "error 1000"));
    EXPECT_EQ(listener->accept(1), nullptr);
}

TEST_F(HttpRequestTest, AHostOrAContentTypeThatWouldAddToTheRequestIsNotSent)
{
    std::vector<std::string> looked;
    platform::setHostLookup([&looked](const std::string& host, std::uint16_t, platform::SocketError&) {
        looked.push_back(host);
        return std::vector<platform::HostAddress>();
    });
    const auto listener = LoopbackServer::listenOnLoopback();
    const std::uint16_t port = listener->localAddress().endpoint().port;
    for (const std::string host : {"127.0.0.1\r\nX-Injected: 1", "127.0.0.1 x", "127.0.0.1/x", "", "caf\xC3\xA9"}) {
        events.clear();
        auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, port, events);
        request->get(host, "/");
        network.postJobAndWait([] {});
        EXPECT_THAT(events.seen(), ElementsAre("error 1000")) << host;
    }
    events.clear();
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, port, events);
    EXPECT_FALSE(request->post("127.0.0.1", "/p", "abc", "text/plain\r\nX-Injected: 1"));
    EXPECT_THAT(events.seen(), ElementsAre("error 1000"));
    platform::setHostLookup({});
    EXPECT_THAT(looked, IsEmpty());
    EXPECT_EQ(listener->accept(1), nullptr);
}

TEST_F(HttpRequestTest, PostsOnTheCallersThreadAndReadsTheAnswerThere)
{
    LoopbackServer server(header("Content-Length: 2") + "ok");
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, server.port(), events);
    EXPECT_TRUE(request->post("127.0.0.1", "/p", "abc", "text/plain"));
    EXPECT_TRUE(request->readResponse(1000));
    EXPECT_THAT(events.seen(), ElementsAre("posted", "data 2"));
    EXPECT_EQ(server.request(), "POST /p HTTP/1.0\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\nabc");
}

TEST_F(HttpRequestTest, AConnectionResetAfterTheAnswerDoesNotCloseCleanly)
{
    LoopbackServer server(header("Content-Length: 2") + "ok", Then::k_reset);
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, server.port(), events);
    EXPECT_TRUE(request->post("127.0.0.1", "/p", std::string(4096, 'x'), "text/plain"));
    EXPECT_EQ(server.request().size(), 16U); // The server has answered and gone.
    EXPECT_TRUE(request->readResponse(1000));
    EXPECT_FALSE(request->close());
    EXPECT_THAT(events.seen(), ElementsAre("posted", "data 2"));
}

TEST_F(HttpRequestTest, AGetWhoseConnectionDoesNotCloseCleanlyDeliversItsBodyAndThenFails)
{
    // The body is in hand before the request closes its end; the server has gone by then.
    LoopbackServer server(header("Content-Length: 2") + "ok", Then::k_reset);
    struct : Events {
        void onResponseData(FHttpRequest& request, std::string_view body) override
        {
            Events::onResponseData(request, body);
            server->request();
        }
        LoopbackServer* server = nullptr;
    } waiting;
    waiting.server = &server;
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, server.port(), waiting);
    request->get("127.0.0.1/a-path-longer-than-a-piece");
    network.postJobAndWait([] {});
    EXPECT_THAT(waiting.seen(), ElementsAre("sent", "data 2", "error 1001"));
    EXPECT_EQ(waiting.body, "ok");
}

TEST_F(HttpRequestTest, AMultipartPostWrapsItsDataInARandomDelimiter)
{
    LoopbackServer server("");
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http10, server.port(), events);
    // Each character of the delimiter is the next draw from 33 to 122 of the game's random numbers.
    service<FRandom>().seed(77);
    FRandom twin(77);
    std::string drawn;
    for (int i = 0; i < 32; ++i)
        drawn += static_cast<char>(twin.range(33, 122));
    EXPECT_TRUE(request->postMultipart("127.0.0.1", "/up", "DATA", "multipart/form-data", "--end\r\n"));
    const std::string sent = server.request();
    const std::size_t start = sent.find("\r\n\r\n") + 4;
    const std::string delimiter = sent.substr(start, 40);
    EXPECT_THAT(delimiter, MatchesRegex("--[!-z]{32}--\r\n\r\n"));
    EXPECT_EQ(delimiter.substr(2, 32), drawn);
    const std::string body = delimiter + "DATA\r\n" + delimiter + "--end\r\n";
    EXPECT_EQ(sent.substr(start), body);
    EXPECT_EQ(sent.substr(0, start), FHttpRequest::postHeader("/up", "multipart/form-data", body.size()));
}

TEST(HttpRequestThreads, ARequestReleasedAtOnceLivesUntilItsLastEvent)
{
    Events events;
    LoopbackServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    {
        TestContext context({.threading = Threading::k_threads});
        auto& network = context.addModule<FNetworkModule>();
        context.startModules();
        auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, server.port(), events);
        request->get("127.0.0.1/");
        network.release(request);
        for (int pass = 0; pass < 300 && !events.ended; ++pass)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_THAT(events.seen(), ElementsAre("sent", "error 404"));
}
