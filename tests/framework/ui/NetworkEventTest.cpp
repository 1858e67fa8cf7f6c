#include "UiTest.h"
#include "framework/net/AvatarItem.h"
#include "framework/net/FNetworkModule.h"
#include "framework/net/LoopbackServer.h"

#include <fmt/core.h>

#include <mutex>
#include <thread>

using testing::ElementsAre;

namespace {

/// Writes down the events that reach it, and whether they came on the thread that it expects.
class EventDiary : public FNetworkListener {
public:
    void expectThread(std::thread::id thread) { m_thread = thread; }
    std::vector<std::string> entries() const
    {
        const std::lock_guard lock(m_mutex);
        return m_entries;
    }

    void onError(FHttpRequest&, int code) override { note("error " + std::to_string(code)); }
    void onRequestSent(FHttpRequest&) override { note("sent"); }
    void onResponseData(FHttpRequest&, std::string_view body) override { note("data " + std::string(body)); }
    void onCompleted(FHttpRequest&) override { note("completed"); }
    void onAvatarItem(int first, int second, const AvatarItem& item) override
    {
        note(fmt::format("item {} {}: {} for {}", first, second, item.id, item.cost));
    }

private:
    void note(std::string what)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.push_back(std::this_thread::get_id() == m_thread ? std::move(what) : what + " elsewhere");
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
    std::thread::id m_thread;
};

/// Once up, it asks the server for a page and registers the target; the end of the exchange ends the program.
class RequestingScreen final : public FScreen {
public:
    RequestingScreen(EventDiary& target, EventDiary& diary, std::uint16_t port)
        : m_target(target), m_diary(diary), m_port(port)
    {
    }

private:
    void onShown() override
    {
        m_target.expectThread(std::this_thread::get_id());
        m_diary.expectThread(std::this_thread::get_id());
        service<FApplication>().setNetworkTarget(&m_target);
        m_request = service<FNetworkModule>().createHttpRequest(FHttpRequest::Version::k_http11, m_port);
        m_request->get("127.0.0.1", "/page");
    }
    void onRequestSent(FHttpRequest& request) override { m_diary.onRequestSent(request); }
    void onResponseData(FHttpRequest& request, std::string_view body) override
    {
        m_diary.onResponseData(request, body);
    }
    void onError(FHttpRequest& request, int code) override
    {
        m_diary.onError(request, code);
        finish();
    }
    void onCompleted(FHttpRequest& request) override
    {
        m_diary.onCompleted(request);
        finish();
    }

    void finish()
    {
        service<FApplication>().setNetworkTarget(nullptr);
        service<FNetworkModule>().release(m_request);
        service<FApplication>().quit();
    }

    EventDiary& m_target;
    EventDiary& m_diary;
    std::uint16_t m_port;
    std::shared_ptr<FHttpRequest> m_request;
};

/// Once up, it has another thread send it an item of the avatar shop, and then end the program.
class ShopScreen final : public FScreen {
public:
    ShopScreen(EventDiary& target, EventDiary& diary) : m_target(target), m_diary(diary) {}

private:
    void onShown() override
    {
        m_target.expectThread(std::this_thread::get_id());
        m_diary.expectThread(std::this_thread::get_id());
        service<FApplication>().setNetworkTarget(&m_target);
        m_sender = std::jthread([] {
            auto item = std::make_unique<AvatarItem>(AvatarItem{.id = 7, .cost = 250});
            service<FNetworkListener>().onAvatarItem(1, 2, *item);
            item.reset();
            service<FApplication>().quit();
        });
    }
    void onAvatarItem(int first, int second, const AvatarItem& item) override
    {
        m_diary.onAvatarItem(first, second, item);
    }

    EventDiary& m_target;
    EventDiary& m_diary;
    std::jthread m_sender;
};

} // namespace

TEST(NetworkEvents, AnItemOfTheAvatarShopReachesTheTargetAndTheScreenAsACopyOnTheApplicationThread)
{
    EventDiary target;
    EventDiary diary;
    UiContext context({.threading = Threading::k_threads});
    context.addScreen(0, [&] { return makeHandle<ShopScreen>(target, diary); });
    service<FApplication>().showScreen(0);

    EXPECT_EQ(context.run(), 0) << context.failureText();
    EXPECT_THAT(target.entries(), ElementsAre("item 1 2: 7 for 250"));
    EXPECT_THAT(diary.entries(), ElementsAre("item 1 2: 7 for 250"));
}

TEST(NetworkEvents, ARequestsEventsReachTheTargetAndTheScreenOnTheApplicationThread)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    EventDiary target;
    EventDiary diary;
    UiContext context({.threading = Threading::k_threads});
    context.addModule<FNetworkModule>();
    context.addScreen(0, [&] { return makeHandle<RequestingScreen>(target, diary, server.port()); });
    service<FApplication>().showScreen(0);

    EXPECT_EQ(context.run(), 0) << context.failureText();
    EXPECT_THAT(target.entries(), ElementsAre("sent", "data hello", "completed"));
    EXPECT_THAT(diary.entries(), ElementsAre("sent", "data hello", "completed"));
    EXPECT_THAT(server.request(), testing::StartsWith("GET /page HTTP/1.1\r\n"));
}
