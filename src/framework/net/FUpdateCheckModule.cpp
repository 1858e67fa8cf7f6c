#include "framework/net/FUpdateCheckModule.h"

#include "framework/core/FContext.h"
#include "framework/core/FLog.h"
#include "framework/core/FMessageTable.h"
#include "framework/core/FProcessModule.h"
#include "framework/core/FString.h"
#include "framework/files/FDigest.h"
#include "framework/files/FXmlSerializer.h"
#include "framework/net/FNetworkModule.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Preferences.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

constexpr int k_timeoutMs = 10000;
constexpr std::string_view k_noNewerVersion = "-1";

struct UpdateInfo {
    std::string version;
    std::string link;

    void serialize(FXmlSerializer& xml)
    {
        xml.serialize("version", version);
        xml.serialize("link", link);
    }
};

/// Hears the one exchange, on the network thread; the check reads it once `done` is set.
class UpdateReply final : public FNetworkListener {
public:
    void onError(FHttpRequest&, int code) override
    {
        failed = true;
        error = code;
        done.store(true, std::memory_order_release);
    }
    void onResponseData(FHttpRequest&, std::string_view body) override
    {
        try {
            FXmlSerializer xml(body, "update reply");
            info.serialize(xml);
            read = true;
        } catch (const std::exception&) {
            failed = true; // A page that is not ours, such as a portal's.
        }
    }
    void onCompleted(FHttpRequest&) override { done.store(true, std::memory_order_release); }

    bool read = false;
    bool failed = false;
    /// What `onError` was told; none when the exchange went through and only its reply was no update check's.
    int error = 0;
    UpdateInfo info;
    std::atomic<bool> done = false;
};

/// Why the exchange left the check with nothing to read, for the log: the start waited for it.
std::string failureOf(const UpdateReply& reply)
{
    switch (reply.error) {
    case 0: return "what came back is not an update check's reply";
    case FNetworkListener::k_notSent: return "it could not be reached";
    case FNetworkListener::k_notClosed: return "its reply's connection did not close cleanly";
    case FNetworkListener::k_noResponse: return "no whole reply came in time";
    default: return fmt::format("it answered with HTTP status {}", reply.error);
    }
}

enum class Answer { k_yes, k_no, k_alwaysYes, k_alwaysNo };

std::string ascii(const std::string& text)
{
    return FString::toAscii(FString::fromUtf8(text));
}

/// Whether the reply's link names the server of the installers by itself, its host ended by a "/": were it empty,
/// or the host not ended, the target and the file name appended to it would stand for the server.
bool namesItsServer(std::string_view link)
{
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (link.starts_with(scheme)) {
            link.remove_prefix(scheme.size());
            break;
        }
    }
    const std::size_t slash = link.find('/');
    return slash != std::string_view::npos && slash > 0;
}

} // namespace

FUpdateCheckModule::FUpdateCheckModule(std::string ownVersion, std::uint16_t port)
    : FModule(ModuleLevel::k_updateCheck), m_ownVersion(std::move(ownVersion)), m_port(port)
{
}

void FUpdateCheckModule::startStepTwo()
{
    checkForUpdate();
    startHook();
}

bool FUpdateCheckModule::isNewer(std::string_view offered, std::string_view own)
{
    const auto minorNumbers = [](std::string_view version) -> std::optional<std::pair<int, int>> {
        // A reply's XML may wrap the version in white space, which is no part of it. Within it, only numbers and
        // the dots between them may stand, since the version also names the installer to fetch.
        const auto parts = FString::split(FString::trim(version), '.');
        if (parts.size() < 3 || FString::trim(version).ends_with('.') || !std::ranges::all_of(parts, FString::isDigits))
            return {};
        const auto second = FString::parse<int>(parts[1]);
        const auto third = FString::parse<int>(parts[2]);
        if (!second || !third)
            return {};
        return std::pair(*second, *third);
    };
    const auto newer = minorNumbers(offered);
    const auto current = minorNumbers(own);
    return newer && current && *newer > *current;
}

std::string FUpdateCheckModule::buildCheckVersionUrl(std::string_view server)
{
    return "http://" + std::string(server) + "/cgi-bin/checkversion.cgi?";
}

std::string FUpdateCheckModule::requestCode(std::string_view start, std::string_view game, std::string_view target,
                                            std::string_view end)
{
    const FDigest::Value digest = FDigest().add(start).add(game).add(target).add(end).final();
    return hexDigits(digest);
}

void FUpdateCheckModule::checkForUpdate()
{
    platform::Preferences& preferences = context().preferences();
    const auto target = preferences.read(k_target);
    const auto server = preferences.read(k_server);
    const auto codeStart = preferences.read(k_codeStart);
    const auto codeEnd = preferences.read(k_codeEnd);
    if (!target || !server || !codeStart || !codeEnd)
        return;
    const auto choice = preferences.read(k_choice);
    if (choice == "Never")
        return;

    const std::int64_t now = context().platform().clock->secondsSince1970();
    if (const auto last = preferences.read(k_lastCheck); last && !last->empty()) {
        // The time is kept in 32 bits, so it is compared in 32 bits too, which still holds once they wrap in 2038.
        const auto sinceLast = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                         static_cast<std::uint32_t>(std::atoll(last->c_str())));
        if (sinceLast <= k_weekSeconds)
            return;
    }

    if (choice != "Always") {
        // Four short answers, so that the box fits the smallest screen in either language. Escape answers No, as
        // closing the box does.
        const auto text = [](FMessage message) { return std::string(FMessageTable::text(message)); };
        const auto chosen = context().desktop().ask(
            context().product().displayName,
            text(FMessage::k_askForUpdateCheck) + "\n\n" + text(FMessage::k_alwaysAndNever),
            {text(FMessage::k_yes), text(FMessage::k_no), text(FMessage::k_always), text(FMessage::k_never)},
            static_cast<std::size_t>(Answer::k_no));
        const auto answer = chosen ? static_cast<Answer>(*chosen) : Answer::k_no;
        if (answer == Answer::k_alwaysYes || answer == Answer::k_alwaysNo)
            preferences.write(k_choice, answer == Answer::k_alwaysYes ? "Always" : "Never");
        if (answer != Answer::k_yes && answer != Answer::k_alwaysYes)
            return;
    }

    preferences.write(k_lastCheck, std::to_string(static_cast<std::int32_t>(now)));
    const std::string& game = context().product().internalName;
    const std::string code = requestCode(ascii(*codeStart), game, ascii(*target), ascii(*codeEnd));
    const std::string address =
        buildCheckVersionUrl(*server) + "&game_name=" + game + "&target_name=" + *target + "&code=" + code;

    UpdateReply reply;
    FNetworkModule& network = service<FNetworkModule>();
    auto request = network.createHttpRequest(FHttpRequest::Version::k_http11, m_port, reply);
    request->setResponseTimeout(k_timeoutMs);
    request->setMaxContentLength(k_maxReplySize);
    request->get(address);
    // The jobs run in order and the exchange keeps its own deadline, so once this one has run the reply is in.
    network.postJobAndWait([] {});
    network.release(request);
    if (reply.done.load(std::memory_order_acquire) && reply.failed)
        return frameworkLog.write("The update check had no answer from {}: {}", *server, failureOf(reply));
    if (!reply.done.load(std::memory_order_acquire) || !reply.read || reply.info.version == k_noNewerVersion ||
        !isNewer(reply.info.version, m_ownVersion) || !namesItsServer(reply.info.link))
        return;

    const std::string version(FString::trim(reply.info.version));
    const std::string installer =
        reply.info.link + *target + "/" + game + "-update-" + m_ownVersion + "-" + version + ".exe";
    if (!context().desktop().openUrl(installer))
        return frameworkLog.write("Version {} is out, and its installer {} could not be opened: the game goes on",
                                  version, installer);
    frameworkLog.write("Version {} is out, and its installer {} is opened: the game ends", version, installer);
    service<FProcessModule>().quit();
}
