#include "LoopbackServer.h"
#include "framework/core/FLog.h"
#include "framework/core/FMessageTable.h"
#include "framework/core/FProcessModule.h"
#include "framework/files/FXmlSerializer.h"
#include "framework/net/FNetworkModule.h"
#include "framework/net/FUpdateCheckModule.h"
#include "platform/Preferences.h"
#include "platform/TcpConnection.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <future>

using namespace testing;

namespace {

using Settings = std::map<std::string, std::string>;

constexpr std::int64_t k_now = 1'800'000'000;
constexpr std::int64_t k_day = 24 * 60 * 60;
const std::string k_notFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

Settings configured(Settings more = {})
{
    Settings values = {{"UpdateTarget", "t"},
                       {"UpdateServer", "127.0.0.1"},
                       {"UpdateCodeStart", "Abcdefgh"},
                       {"UpdateCodeEnd", "Ijklmnopq"}};
    values.merge(more);
    return values;
}

std::string replyOf(std::string version, std::string link)
{
    FXmlSerializer xml;
    xml.serialize("version", version);
    xml.serialize("link", link);
    const std::string body = xml.toString();
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

/// One start of the game with the update check, at `k_now`, against a server on `port`.
struct Start {
    Start(const Settings& values, std::uint16_t port, std::optional<std::size_t> answer = {}, std::int64_t now = k_now)
    {
        auto& clock = dynamic_cast<platform::ManualClock&>(*context.platform().clock);
        clock.setSecondsSince1970(now);
        for (const auto& [name, value] : values)
            context.preferences().write(name, value);
        FMessageTable::setLanguage(detectLanguage(context.platform()));
        context.headlessDesktop().answer = answer;
        context.addModule<FNetworkModule>();
        context.addModule<FUpdateCheckModule>("1.0.4", port);
        context.startModules();
    }

    std::optional<std::string> value(const std::string& name) const { return context.preferences().read(name); }
    const std::vector<std::string>& questions() const { return context.headlessDesktop().questions; }
    const std::vector<std::string>& opened() const { return context.headlessDesktop().openedUrls; }
    bool quitting() const { return service<FProcessModule>().isQuitting(); }

    TestContext context;
};

enum Answer { k_yes, k_no, k_alwaysYes, k_alwaysNo };

/// Where the check goes: a server that answers each request with "not found", or a port that takes no call.
struct UpdateServer {
    explicit UpdateServer(bool answers)
    {
        if (answers)
            server.emplace(k_notFound);
        else
            listener = LoopbackServer::listenOnLoopback();
    }

    std::uint16_t port() const { return server ? server->port() : listener->localAddress().endpoint().port; }

    /// The request that the server took; or, with no server, checks that nobody called.
    void expectRequestStartingWith(const std::string& start)
    {
        if (server)
            EXPECT_THAT(server->request(), StartsWith(start));
        else
            EXPECT_EQ(listener->accept(1), nullptr);
    }

    std::optional<LoopbackServer> server;
    std::unique_ptr<FRawSocket> listener;
};

} // namespace

TEST(UpdateCheck, ChecksOnlyWhenSetUpChosenAndDue)
{
    const std::string weekAndASecond = std::to_string(k_now - 7 * k_day - 1);
    // Set to check always, but for one setting.
    const auto alwaysWithout = [](const std::string& key) {
        Settings values = configured({{"CheckForUpdate", "Always"}});
        values.erase(key);
        return values;
    };
    const struct {
        std::string name;
        Settings values;
        std::optional<std::size_t> answer;
        bool asked;
        bool connects;
        std::optional<std::string> choice;
    } cases[] = {
        {"no target", alwaysWithout("UpdateTarget"), k_yes, false, false, "Always"},
        {"no server", alwaysWithout("UpdateServer"), k_yes, false, false, "Always"},
        {"no first code text", alwaysWithout("UpdateCodeStart"), k_yes, false, false, "Always"},
        {"no last code text", alwaysWithout("UpdateCodeEnd"), k_yes, false, false, "Always"},
        {"never", configured({{"CheckForUpdate", "Never"}}), k_yes, false, false, "Never"},
        {"more than never, no answer", configured({{"CheckForUpdate", "Nevermore"}}), {}, true, false, "Nevermore"},
        {"always in lower case, no answer", configured({{"CheckForUpdate", "always"}}), {}, true, false, "always"},
        {"always, 3 days",
         configured({{"CheckForUpdate", "Always"}, {"LastCheckForUpdate", std::to_string(k_now - 3 * k_day)}}),
         {},
         false,
         false,
         "Always"},
        {"always, 8 days",
         configured({{"CheckForUpdate", "Always"}, {"LastCheckForUpdate", std::to_string(k_now - 8 * k_day)}}),
         {},
         false,
         true,
         "Always"},
        {"a week",
         configured({{"CheckForUpdate", "Always"}, {"LastCheckForUpdate", std::to_string(k_now - 7 * k_day)}}),
         {},
         false,
         false,
         "Always"},
        {"a week and a second",
         configured({{"CheckForUpdate", "Always"}, {"LastCheckForUpdate", weekAndASecond}}),
         {},
         false,
         true,
         "Always"},
        {"in the future",
         configured({{"CheckForUpdate", "Always"}, {"LastCheckForUpdate", std::to_string(k_now + k_day)}}),
         {},
         false,
         false,
         "Always"},
        {"no", configured(), k_no, true, false, {}},
        {"no, remembered", configured(), k_alwaysNo, true, false, "Never"},
        {"yes", configured(), k_yes, true, true, {}},
        {"yes, remembered", configured(), k_alwaysYes, true, true, "Always"},
    };
    for (const auto& [name, values, answer, asked, connects, choice] : cases) {
        SCOPED_TRACE(name);
        UpdateServer server(connects);
        const Start start(values, server.port(), answer);

        EXPECT_EQ(start.questions().size(), asked ? 1 : 0);
        server.expectRequestStartingWith("GET /cgi-bin/checkversion.cgi?&game_name=VLVOOnline&");
        EXPECT_EQ(start.value("CheckForUpdate"), choice);
        const auto last =
            values.contains("LastCheckForUpdate") ? values.at("LastCheckForUpdate") : std::optional<std::string>();
        EXPECT_EQ(start.value("LastCheckForUpdate"), connects ? std::to_string(k_now) : last);
        EXPECT_TRUE(start.opened().empty());
    }
}

TEST(UpdateCheck, CountsTheWeekAcrossTheEndOfThirtyTwoBitTime)
{
    // The time is written in 32 bits, which turn negative in January 2038.
    constexpr std::int64_t k_wrap = std::int64_t(1) << 31;
    const auto written = [](std::int64_t time) { return std::to_string(static_cast<std::int32_t>(time)); };
    const struct {
        std::string name;
        std::int64_t last;
        std::int64_t now;
        bool connects;
    } cases[] = {
        {"3 days, both after", k_wrap + k_day, k_wrap + 4 * k_day, false},
        {"3 days, across", k_wrap - k_day, k_wrap + 2 * k_day, false},
        {"8 days, across", k_wrap - 4 * k_day, k_wrap + 4 * k_day, true},
        {"8 days, both after", k_wrap + k_day, k_wrap + 9 * k_day, true},
        {"a day in the future, after", k_wrap + 2 * k_day, k_wrap + k_day, false},
    };
    for (const auto& [name, last, now, connects] : cases) {
        SCOPED_TRACE(name);
        UpdateServer server(connects);
        const Start start(configured({{"CheckForUpdate", "Always"}, {"LastCheckForUpdate", written(last)}}),
                          server.port(), {}, now);
        server.expectRequestStartingWith("GET /cgi-bin/checkversion.cgi?");
        EXPECT_EQ(start.value("LastCheckForUpdate"), written(connects ? now : last));
    }

    // An empty time is no time, past the end as before it.
    UpdateServer server(true);
    const Start start(configured({{"CheckForUpdate", "Always"}, {"LastCheckForUpdate", ""}}), server.port(), {},
                      k_wrap + k_day);
    server.expectRequestStartingWith("GET /cgi-bin/checkversion.cgi?");
    EXPECT_EQ(start.value("LastCheckForUpdate"), written(k_wrap + k_day));
}

TEST(UpdateCheck, AsksInTheGamesLanguageWithFourShortAnswersAndEscapeForNo)
{
    const struct {
        std::string language;
        std::string question;
        std::vector<std::string> answers;
    } cases[] = {
        {"1033",
         "Do you want to check if an update is available?\n\n"
         "Always: check at every start, without asking. Never: do not check again.",
         {"Yes", "No", "Always", "Never"}},
        {"1036",
         "Désirez-vous vérifier si une mise à jour est disponible ?\n\n"
         "Toujours : vérifier à chaque démarrage, sans demander. Jamais : ne plus vérifier.",
         {"Oui", "Non", "Toujours", "Jamais"}},
    };
    for (const auto& [language, question, answers] : cases) {
        const auto listener = LoopbackServer::listenOnLoopback();
        const Start start(configured({{"LANGUAGE", language}}), listener->localAddress().endpoint().port, k_no);
        EXPECT_THAT(start.questions(), ElementsAre(question));
        EXPECT_EQ(start.context.headlessDesktop().offeredAnswers, answers);
        EXPECT_EQ(start.context.headlessDesktop().offeredCancel, k_no);
    }
}

TEST(UpdateCheck, SendsItsCodeAndOpensTheInstallerOfANewerVersion)
{
    LoopbackServer server(replyOf("1.0.5", "http://updates.test/"));
    const Start start(configured({{"CheckForUpdate", "Always"}}), server.port());
    EXPECT_EQ(server.request(), "GET /cgi-bin/checkversion.cgi?&game_name=VLVOOnline&target_name=t"
                                "&code=68bdc0c1c707fb52926b63e3de85bef862c713e3 HTTP/1.1\r\nHost: 127.0.0.1:" +
                                    std::to_string(server.port()) + "\r\n\r\n");
    EXPECT_THAT(start.opened(), ElementsAre("http://updates.test/t/VLVOOnline-update-1.0.4-1.0.5.exe"));
    EXPECT_TRUE(start.quitting());
}

TEST(UpdateCheck, TakesAVersionWrappedInWhiteSpace)
{
    LoopbackServer server(replyOf("\n 1.0.5\n", "https://updates.test/files/"));
    const Start start(configured({{"CheckForUpdate", "Always"}}), server.port());
    EXPECT_THAT(start.opened(), ElementsAre("https://updates.test/files/t/VLVOOnline-update-1.0.4-1.0.5.exe"));
}

TEST(UpdateCheck, PlaysOnWhenTheReplyOffersNothingUsable)
{
    const std::pair<std::string, std::string> cases[] = {
        {"version -1", replyOf("-1", "http://updates.test/")},
        {"same version", replyOf("1.0.4", "http://updates.test/")},
        {"a file link", replyOf("1.0.5", "file:///x")},
        {"no link", replyOf("1.0.5", "")},
        {"a link to no host", replyOf("1.0.5", "http://")},
        {"a link to an empty host", replyOf("1.0.5", "http:///files/")},
        {"a host that the target would end", replyOf("1.0.5", "https://updates.test")},
        {"a version that names another file", replyOf("1.0.5.0/../../setup", "http://updates.test/")},
        {"a page", "HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n<html></html>"},
        {"not found", k_notFound},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        LoopbackServer server(reply);
        const Start start(configured({{"CheckForUpdate", "Always"}}), server.port());
        EXPECT_TRUE(start.opened().empty());
        EXPECT_FALSE(start.quitting());
        EXPECT_EQ(start.value("LastCheckForUpdate"), std::to_string(k_now));
    }
}

TEST(UpdateCheck, TheLogTellsWhetherTheInstallerOfANewerVersionWasOpened)
{
    const std::pair<std::string, std::string> cases[] = {
        {"http://updates.test/", "Version 1.0.5 is out, and its installer "
                                 "http://updates.test/t/VLVOOnline-update-1.0.4-1.0.5.exe is opened: the game ends"},
        {"file:///x", "Version 1.0.5 is out, and its installer file:///xt/VLVOOnline-update-1.0.4-1.0.5.exe could "
                      "not be opened: the game goes on"},
    };
    for (const auto& [link, told] : cases) {
        std::vector<std::string> lines;
        setLogOutput([&lines](std::string_view line) { lines.emplace_back(line.substr(0, line.find(" [ @"))); });
        {
            LoopbackServer server(replyOf("1.0.5", link));
            const Start start(configured({{"CheckForUpdate", "Always"}}), server.port());
        }
        setLogOutput({});
        EXPECT_THAT(lines, ElementsAre(told));
    }
}

TEST(UpdateCheck, TheLogTellsWhyTheCheckHadNoAnswer)
{
    // A port held bound but not listening refuses the call, and nothing else can take it while it is held.
    FRawSocket refusing;
    ASSERT_TRUE(refusing.bind(FSocketAddress("127.0.0.1", 0)));
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "it could not be reached"},
        {k_notFound, "it answered with HTTP status 404"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n<html></html>", "what came back is not an update check's reply"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<root>", "no whole reply came in time"},
    };
    for (const auto& [reply, why] : cases) {
        std::vector<std::string> lines;
        setLogOutput([&lines](std::string_view line) { lines.emplace_back(line.substr(0, line.find(" [ @"))); });
        {
            std::optional<LoopbackServer> server;
            if (reply)
                server.emplace(*reply);
            const Start start(configured({{"CheckForUpdate", "Always"}}),
                              server ? server->port() : refusing.localAddress().endpoint().port);
        }
        setLogOutput({});
        EXPECT_THAT(lines, ElementsAre("The update check had no answer from 127.0.0.1: " + why));
    }
}

TEST(UpdateCheck, OnlyTheSecondAndThirdNumbersCount)
{
    for (const auto& [offered, newer] : {std::pair<std::string, bool>{"1.0.5", true},
                                         {"1.1.0", true},
                                         {"0.0.5", true},
                                         {"1.0.4", false},
                                         {"2.0.3", false},
                                         {"1.0", false},
                                         {"x", false},
                                         {"1.x.9", false},
                                         {"\n 1.0.5\n", true},
                                         {"1. 1 .0", false},
                                         {"1.0.5.0/../x", false},
                                         {"1.0.5.", false},
                                         {"1..0.5", false},
                                         {"1.+1.0", false},
                                         {"1.0.5.7", true},
                                         {"1.0.5x", false},
                                         {"1.0.", false},
                                         {"-1", false}})
        EXPECT_EQ(FUpdateCheckModule::isNewer(offered, "1.0.4"), newer) << offered;
    EXPECT_FALSE(FUpdateCheckModule::isNewer("1.0.5", "1.0"));
}

TEST(UpdateCheckThreads, ExchangesOnTheNetworkThreadAndGivesUpOnANameThatNobodyAnswers)
{
    const auto startWith = [](const std::string& server, std::uint16_t port) {
        auto context = std::make_unique<TestContext>(TestContext::Options{.threading = Threading::k_threads});
        for (const auto& [name, value] : configured({{"CheckForUpdate", "Always"}, {"UpdateServer", server}}))
            context->preferences().write(name, value);
        context->addModule<FNetworkModule>();
        context->addModule<FUpdateCheckModule>("1.0.4", port);
        context->startModules();
        return context;
    };

    LoopbackServer server(replyOf("1.0.5", "http://updates.test/"));
    EXPECT_THAT(startWith("127.0.0.1", server.port())->headlessDesktop().openedUrls,
                ElementsAre("http://updates.test/t/VLVOOnline-update-1.0.4-1.0.5.exe"));

    std::promise<void> answer;
    const std::shared_future<void> answered = answer.get_future().share();
    platform::setHostLookup([answered](const std::string&, std::uint16_t, platform::SocketError&) {
        answered.wait();
        return std::vector<platform::HostAddress>();
    });
    const platform::SystemClock clock;
    const auto context = startWith("updates.test", 80);
    EXPECT_LT(clock.now(), 12'000);
    EXPECT_TRUE(context->headlessDesktop().openedUrls.empty());
    EXPECT_FALSE(service<FProcessModule>().isQuitting());
    platform::setHostLookup({});
    answer.set_value();
}
