#include "framework/core/FString.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/HeadlessWindow.h"
#include "platform/NativeDesktop.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "support/OrdinaryUser.h"
#include "support/TemporaryFolder.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <thread>

using namespace platform;

TEST(Desktop, OpensOnlyWebAddresses)
{
    const std::pair<std::string, std::string> cases[] = {
        {"https://example.org/a?b=c;d", "https://example.org/a?b=c;d"},
        {"HTTP://example.org", "http://example.org"},
        {"example.org/a:b", "http://example.org/a:b"},
        {"example.org:8080", "http://example.org:8080"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"http:page", ""},
        {"/bin/sh", ""},
        {"--help", ""},
        {"example.org\nmore", ""},
        {"", ""},
    };
    for (const auto& [address, opened] : cases) {
        HeadlessDesktop desktop("");
        EXPECT_EQ(desktop.openUrl(address), !opened.empty()) << address;
        EXPECT_EQ(desktop.openedUrls.empty() ? "" : desktop.openedUrls[0], opened);
    }
}

TEST(Desktop, ABoxShowsEveryCharacterOfItsTextAndMarksEachByteThatIsNone)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/home/ho\xE9me/save", "/home/ho?me/save"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB2 \xEF\xBF\xBF", "caf\u00E9 \u20AC \U0001F3B2 \uFFFF"},
        {"cut \xE2\x82", "cut ??"},
        {"\xE2\x82 cut", "?? cut"},
        {"long \xC0\xAF \xE0\x80\xAF", "long ?? ???"},
        {"surrogate \xED\xA0\x80", "surrogate ???"},
        {"too high \xF4\x90\x80\x80 \xF8", "too high ???? ?"},
        {"lone \x80\xBF", "lone ??"},
        {std::string("nul \0 kept", 10), std::string("nul \0 kept", 10)},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(boxText(text), shown) << text;
}

/// The desktop's box does not wrap, so its lines are broken at spaces to 80 characters, not bytes, a path without a
/// space after a slash, and a word with neither where it reaches the length.
TEST(Desktop, ABoxBreaksALongLineAtItsLastSpaceWithinOrElseAfterItsLastSlashOrElseAtItsLength)
{
    const std::string line(80, 'a');
    std::string accents;
    for (int count = 0; count < 60; ++count)
        accents += "\u00E9";
    const std::pair<std::string, std::string> cases[] = {
        {line, line},
        {line + " b", line + "\nb"},
        {"x " + line + "aaaa", "x\n" + line + "\naaaa"},
        {line + "aaaa", line + "\naaaa"},
        {accents + accents, accents + accents.substr(0, 40) + "\n" + accents.substr(40)},
        {"one two " + line, "one two\n" + line},
        {line.substr(50) + "\n" + line.substr(30) + " b", line.substr(50) + "\n" + line.substr(30) + " b"},
        {accents + " z", accents + " z"},
        {line + "\u00A0:", line + "\n\u00A0:"},
        {"/" + line.substr(30) + "/" + line.substr(40) + "/b", "/" + line.substr(30) + "/\n" + line.substr(40) + "/b"},
        {"one/two " + line, "one/two\n" + line},
        {"in:\n/" + accents + "/" + accents, "in:\n/" + accents + "/\n" + accents},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(boxText(text), shown) << text;

    // A folder as deep as the system allows made a box too wide to be shown, and then one taller than the screen: its
    // path keeps its first and last 120 characters.
    std::string deep;
    while (deep.size() < 4000)
        deep += "/" + line.substr(37);
    const std::string shown = boxText("in\n" + deep + " now");
    EXPECT_EQ(FString::replaceAll(shown, "\n", ""),
              "in" + deep.substr(0, 120) + "..." + deep.substr(deep.size() - 120) + " now");
    for (const std::string_view shownLine : FString::split(shown, '\n'))
        EXPECT_LE(shownLine.size(), 80U) << shownLine;
    // Cut between characters, however many bytes they take.
    std::string accented;
    for (int count = 0; count < 300; ++count)
        accented += count % 2 ? "\u00E9" : "\u20AC";
    EXPECT_EQ(FString::replaceAll(boxText(accented), "\n", ""),
              accented.substr(0, 300) + "..." + accented.substr(accented.size() - 300));
}

TEST(Preferences, SurviveARestartAndCannotBeMadeToHoldExtraLines)
{
    const TemporaryFolder folder;
    for (const char* value : {"a=b\nLANGUAGE=1036", "a=b\rLANGUAGE=1036"}) {
        Preferences(folder.path("new/preferences")).write("Target", value);
        const Preferences again(folder.path("new/preferences"));
        EXPECT_EQ(again.read("Target"), "a=b");
        EXPECT_EQ(again.read("LANGUAGE"), std::nullopt);
    }
    // As a text editor elsewhere may leave it.
    folder.write("edited", "LANGUAGE=1036\r\n");
    EXPECT_EQ(Preferences(folder.path("edited")).read("LANGUAGE"), "1036");
}

/// A file that a player wrote keeps its notes and its order when the game writes a value, and a mark that an editor
/// elsewhere may begin it with hides no value.
TEST(Preferences, KeepWhatThePlayerWroteAroundTheValuesAndReadPastAByteOrderMark)
{
    const TemporaryFolder folder;
    folder.write("preferences",
                 "\xEF\xBB\xBFLANGUAGE=1036\r\n# the box that asks\r\nCheckForUpdate=Ask\n\nLANGUAGE\nWEB_SITE=a\n"
                 "WEB_SITE=b\n");
    Preferences preferences(folder.path("preferences"));
    EXPECT_EQ(preferences.read("LANGUAGE"), "1036");
    EXPECT_EQ(preferences.read("WEB_SITE"), "b");
    preferences.write("LastCheckForUpdate", "100");
    preferences.write("CheckForUpdate", "Never");
    EXPECT_EQ(asText(folder.read("preferences")),
              "LANGUAGE=1036\n# the box that asks\nCheckForUpdate=Never\n\nLANGUAGE\n"
              "WEB_SITE=b\nLastCheckForUpdate=100\n");
    const Preferences again(folder.path("preferences"));
    EXPECT_EQ(again.read("CheckForUpdate"), "Never");
    EXPECT_EQ(again.read("LastCheckForUpdate"), "100");
}

TEST(Preferences, AFilePastTheBoundIsNotReadAndTheDefaultsHold)
{
    const TemporaryFolder folder;
    folder.write("preferences", "LANGUAGE=1036\n" + std::string(Preferences::k_largestFile, '\0'));
    const Preferences refused(folder.path("preferences"));
    EXPECT_EQ(refused.read("LANGUAGE"), std::nullopt);
    EXPECT_THAT(refused.refusal(), testing::Optional(testing::HasSubstr("too long")));

    folder.run("truncate -s " + std::to_string(Preferences::k_largestFile) + " preferences");
    const Preferences read(folder.path("preferences"));
    EXPECT_EQ(read.read("LANGUAGE"), "1036");
    EXPECT_EQ(read.refusal(), std::nullopt);
}

TEST(Preferences, AFileThatCannotBeReadIsToldOfAndTheDefaultsHold)
{
    const TemporaryFolder folder;
    folder.write("preferences", "LANGUAGE=1036\n");
    folder.run("chmod 000 preferences");
    EXPECT_EXIT(asOrdinaryUser(folder.path(),
                               [&folder] {
                                   const Preferences refused(folder.path("preferences"));
                                   EXPECT_EQ(refused.read("LANGUAGE"), std::nullopt);
                                   EXPECT_THAT(refused.refusal(),
                                               testing::Optional(testing::AllOf(
                                                   testing::HasSubstr(folder.path("preferences")),
                                                   testing::HasSubstr("cannot be read (Permission denied)"))));
                               }),
                testing::ExitedWithCode(0), "");
}

TEST(Preferences, AreNotReadFromAPipe)
{
    const TemporaryFolder folder;
    folder.run("mkfifo preferences");
    auto reading =
        std::async(std::launch::async, [&folder] { return Preferences(folder.path("preferences")).read("a"); });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the start waits on the pipe";
        folder.run("true > preferences"); // lets the reader go
    }
    EXPECT_EQ(reading.get(), std::nullopt);
}

TEST(Files, AFailedReplacementIsToldAndLeavesNothingBehind)
{
    const TemporaryFolder folder;
    folder.write("taken/file", "");
    EXPECT_THROW(replaceFile(folder.path("taken"), asBytes("x")), std::system_error);
    EXPECT_EQ(folder.run("ls"), "taken\n");
}

TEST(Files, AReplacedFileKeepsWhoMayReadItAndANewOneFollowsTheUmask)
{
    namespace fs = std::filesystem;
    struct Case {
        mode_t umask;
        std::optional<fs::perms> before;
        fs::perms after;
    };
    const Case cases[] = {
        {022, fs::perms(0600), fs::perms(0600)}, {000, fs::perms(0600), fs::perms(0600)},
        {022, fs::perms(0640), fs::perms(0640)}, {077, fs::perms(0644), fs::perms(0644)},
        {022, std::nullopt, fs::perms(0644)},    {077, std::nullopt, fs::perms(0600)},
    };
    const TemporaryFolder folder;
    const std::string path = folder.path("file");
    for (const auto& [mask, before, after] : cases) {
        fs::remove(path);
        if (before) {
            folder.write("file", "old");
            fs::permissions(path, *before);
        }
        const mode_t saved = umask(mask);
        replaceFile(path, asBytes("new"));
        umask(saved);
        EXPECT_EQ(fs::status(path).permissions(), after) << std::oct << mask << " " << (before ? int(*before) : -1);
        EXPECT_EQ(asText(folder.read("file")), "new");
    }
}

namespace {

/// From now on this process is told ENOSYS whenever it changes a file's permissions.
void refuseToChangePermissions()
{
    sock_filter refusal[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmod, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{std::size(refusal), refusal};
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

} // namespace

TEST(Files, AFileIsReplacedWhereTheFileSystemRefusesToChangePermissions)
{
    // As FAT does through some drivers, which cannot keep them.
    const TemporaryFolder folder;
    folder.write("file", "old");
    const auto replaceOnce = [&folder] {
        refuseToChangePermissions();
        replaceFile(folder.path("file"), asBytes("new"));
        std::exit(asText(folder.read("file")) == "new" ? 0 : 1);
    };
    EXPECT_EXIT(replaceOnce(), testing::ExitedWithCode(0), "");
}

namespace {

/// What this program syncs while it is set, folders and files alike, in order.
std::vector<std::string>* syncsSeen = nullptr;

} // namespace

/// Stands in for the system's own in this program, so that a test can tell what was on the disk at each moment: a
/// power cut keeps only that.
extern "C" int fsync(int descriptor)
{
    if (syncsSeen)
        syncsSeen->push_back(std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor)));
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

TEST(Files, EveryFolderMadeForAFileIsOnTheDiskWithIt)
{
    // Until the folder that holds it is synced, a folder just made may not outlast a power cut, nor the files in it.
    const TemporaryFolder folder;
    folder.write("kept/file", "old");
    struct Case {
        const char* path;
        std::vector<std::string> synced;
    };
    const Case cases[] = {
        {"kept/file", {"kept/file draft", "kept"}},
        {"made/file", {".", "made/file draft", "made"}},
        {"made/deeper/still/file", {"made", "made/deeper", "made/deeper/still/file draft", "made/deeper/still"}},
    };
    const std::filesystem::path base = std::filesystem::canonical(folder.path());
    for (const auto& [path, synced] : cases) {
        std::vector<std::string> seen;
        syncsSeen = &seen;
        replaceFile(folder.path(path), asBytes("new"));
        syncsSeen = nullptr;
        for (std::string& name : seen) {
            name = std::filesystem::path(name).lexically_relative(base).string();
            if (name.ends_with(".tmp"))
                name = folder.path(path).substr(folder.path().size() + 1) + " draft";
        }
        EXPECT_THAT(seen, testing::ElementsAreArray(synced)) << path;
        EXPECT_EQ(asText(folder.read(path)), "new");
    }
}

TEST(Files, AReplacedLinkStaysAndTheFileItLeadsToTakesTheContent)
{
    struct Case {
        const char* made;
        const char* left;
    };
    const Case cases[] = {
        {"ln -s elsewhere/file file", "file -> elsewhere/file\nelsewhere/file 600 new\n"},
        {"ln -s \"$PWD/elsewhere/file\" file", "file -> $PWD/elsewhere/file\nelsewhere/file 600 new\n"},
        {"ln -s elsewhere/link file && ln -s file elsewhere/link",
         "file -> elsewhere/link\nelsewhere/file 600 new\nelsewhere/link -> file\n"},
        // Leading nowhere, it is no file that anyone keeps: the new file takes its place, as it always did.
        {"ln -s elsewhere/gone file", "file 644 new\nelsewhere/file 600 old\n"},
    };
    for (const auto& [made, left] : cases) {
        const TemporaryFolder folder;
        folder.write("elsewhere/file", "old");
        folder.run("chmod 600 elsewhere/file && " + std::string(made));
        const mode_t saved = umask(022);
        replaceFile(folder.path("file"), asBytes("new"));
        umask(saved);
        const std::string described =
            folder.run("for f in file elsewhere/*; do if [ -L $f ]; then echo \"$f -> $(readlink $f)\"; "
                       "else echo \"$f $(stat -c %a $f) $(cat $f)\"; fi; done");
        EXPECT_EQ(described, FString::replaceAll(left, "$PWD", folder.path())) << made;
    }
}

TEST(Window, KeepsThePictureUndistortedAndMapsThroughIt)
{
    HeadlessWindow window;
    window.setClientSize({1920, 1080});
    EXPECT_EQ(window.viewport(), (FRect{240, 0, 1680, 1080}));
    EXPECT_EQ(window.toPicture({240, 0}), (FPoint{0, 0}));
    EXPECT_EQ(window.toPicture({1679, 1079}), (FPoint{799, 599}));
    EXPECT_LT(window.toPicture({239, 0}).x, 0);

    const FRect client = window.toClient({101, 51, 303, 202});
    EXPECT_EQ(window.toPicture(client.topLeft()), (FPoint{101, 51}));
    EXPECT_EQ(window.toPicture({client.right - 1, client.bottom - 1}), (FPoint{302, 201}));

    window.setClientSize({800, 1000});
    EXPECT_EQ(window.viewport(), (FRect{0, 200, 800, 800}));
}

TEST(SingleInstance, ASecondStartIsAnsweredWhileTheFirstIsBusyAndWaitsOnceItCloses)
{
    const TemporaryFolder folder;
    auto first = std::make_unique<SingleInstance>();
    ASSERT_EQ(first->claim(folder.path(), ""), SingleInstance::k_first);
    std::atomic<bool> open = true;
    first->answer([&open] { return open.load(); });

    // Nobody polls: the first process may be asking the player something, or loading.
    EXPECT_EQ(SingleInstance().claim(folder.path(), "/debug"), SingleInstance::k_handedOver);
    EXPECT_EQ(first->poll(), "/debug");
    EXPECT_EQ(first->poll(), std::nullopt);

    open = false;
    EXPECT_EQ(SingleInstance().claim(folder.path(), ""), SingleInstance::k_noAnswer);
    EXPECT_EQ(first->poll(), std::nullopt);
    first.reset();
    EXPECT_EQ(SingleInstance().claim(folder.path(), ""), SingleInstance::k_first);
}

TEST(SingleInstance, AStartThatComesWhenNoDescriptorIsLeftCostsNoCoreAndTheNextIsAnswered)
{
    const TemporaryFolder folder;
    SingleInstance first;
    ASSERT_EQ(first.claim(folder.path(), ""), SingleInstance::k_first);
    first.answer([] { return true; });

    const auto processorTime = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    };
    rlimit before{};
    getrlimit(RLIMIT_NOFILE, &before);
    {
        // The second start's two sockets take the last descriptors: the first process has none to take it with.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit tight = before;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree + 2);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
        const auto start = processorTime();
        EXPECT_EQ(SingleInstance().claim(folder.path(), "/debug"), SingleInstance::k_noAnswer);
        EXPECT_LT(processorTime() - start, std::chrono::milliseconds(300));
        setrlimit(RLIMIT_NOFILE, &before);
    }
    EXPECT_EQ(SingleInstance().claim(folder.path(), "again"), SingleInstance::k_handedOver);
    std::vector<std::string> handedOver;
    while (auto commandLine = first.poll())
        handedOver.push_back(*commandLine);
    EXPECT_THAT(handedOver, testing::Contains("again"));
}

TEST(SingleInstance, EveryNameOfTheFolderMakesTheSameClaim)
{
    const TemporaryFolder folder;
    std::filesystem::create_directories(folder.path("data"));
    std::filesystem::create_directory_symlink(folder.path("data"), folder.path("link"));
    SingleInstance first;
    ASSERT_EQ(first.claim(folder.path("data"), ""), SingleInstance::k_first);
    first.answer([] { return true; });

    for (const std::string& name :
         {folder.path("link"), folder.path("data/"), folder.path("./data/../data"), folder.path("link/.")})
        EXPECT_EQ(SingleInstance().claim(name, ""), SingleInstance::k_handedOver) << name;
    EXPECT_EQ(SingleInstance().claim(folder.path("other"), ""), SingleInstance::k_first);
}

/// Sets the variables for its lifetime, an empty value unsetting one, and then puts back what was there.
class Environment {
public:
    explicit Environment(std::map<std::string, std::string> values)
    {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            m_before.emplace(name, before ? std::optional<std::string>(before) : std::nullopt);
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_before)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> m_before;
};

TEST(Desktop, TakesTheLanguageFromTheLocaleThatRulesTheMessages)
{
    const struct {
        std::string all, messages, lang, language;
    } cases[] = {
        {"", "", "fr_FR.UTF-8", "fr"},
        {"", "", "fr_CA", "fr"},
        {"", "", "fr@euro", "fr"},
        {"C", "", "fr_FR.UTF-8", "C"},
        {"de_DE.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8", "de"},
        {"", "fr_FR.UTF-8", "en_US.UTF-8", "fr"},
        {"", "", "", "en"},
    };
    for (const auto& [all, messages, lang, language] : cases) {
        const Environment environment({{"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}});
        EXPECT_EQ(NativeDesktop("Maker", "Product").localeLanguage(), language)
            << all << "|" << messages << "|" << lang;
    }
}

TEST(Desktop, KeepsThePlayersFilesWhereTheFoldersOfTheEnvironmentSay)
{
    const TemporaryFolder folder;
    const std::string home = folder.path("a home, l\u00e9o's");
    const struct {
        std::string data, config, dataFolder, preferences;
    } cases[] = {
        {"", "", home + "/.local/share/Maker/Product", home + "/.config/Maker/Product/preferences"},
        {folder.path("data"), folder.path("config"), folder.path("data/Maker/Product"),
         folder.path("config/Maker/Product/preferences")},
        // A relative folder is no folder, and does not move with the working folder.
        {"data", "config", home + "/.local/share/Maker/Product", home + "/.config/Maker/Product/preferences"},
    };
    for (const auto& [data, config, dataFolder, preferences] : cases) {
        const Environment environment({{"HOME", home}, {"XDG_DATA_HOME", data}, {"XDG_CONFIG_HOME", config}});
        const NativeDesktop desktop("Maker", "Product");
        EXPECT_EQ(desktop.applicationDataFolder(), dataFolder);
        EXPECT_EQ(desktop.preferencesFile(), preferences);
    }
}

TEST(Desktop, AnswersNothingWithoutADisplay)
{
    const char* display = std::getenv("DISPLAY");
    const std::string previous = display ? display : "";
    unsetenv("DISPLAY");
    NativeDesktop desktop("Maker", "Product");
    EXPECT_EQ(desktop.ask("Question", "Check?", {"Yes", "No"}, 1), std::nullopt);
    if (display)
        setenv("DISPLAY", previous.c_str(), 1);
}

TEST(Desktop, EnterChoosesTheFirstAnswerAndEscapeTheCancel)
{
    const VirtualDisplay display({800, 600});
    const TemporaryFolder folder;
    NativeDesktop desktop("Maker", "Product");
    const struct {
        std::string key;
        std::size_t chosen;
    } cases[] = {{"Return", 0}, {"KP_Enter", 0}, {"Escape", 2}};
    for (const auto& [key, chosen] : cases) {
        SCOPED_TRACE(key);
        auto user = std::async(std::launch::async, [&display, &folder, &key] {
            const auto boxUp = [&display] { return display.findWindow("Question").has_value(); };
            for (int tries = 0; tries < 300 && !boxUp(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            folder.run("xdotool key " + key);
            // A box that the key leaves up is answered with Enter, so that the test goes on.
            for (int tries = 0; tries < 20 && boxUp(); ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (boxUp())
                folder.run("xdotool key Return");
        });
        EXPECT_EQ(desktop.ask("Question", "Check?", {"Yes", "No", "Later"}, 2), chosen);
        user.get();
    }
}

TEST(Desktop, AWebPageIsOpenOnlyWhenTheDesktopsOpenerTookIt)
{
    const char* path = std::getenv("PATH");
    const std::string previous = path ? path : "";
    const struct {
        std::string name;
        std::string opener;
        bool opened;
    } cases[] = {
        {"took it", "echo \"$@\" > taken", true},
        {"no browser", "echo \"$@\" > taken; exit 3", false},
        {"no opener", "", false},
        {"still showing it", "echo \"$@\" > taken; /bin/sleep 5", true},
    };
    for (const auto& [name, opener, opened] : cases) {
        SCOPED_TRACE(name);
        const TemporaryFolder folder;
        if (!opener.empty()) {
            folder.write("xdg-open", "#!/bin/sh\ncd '" + folder.path() + "'\n" + opener + "\n");
            folder.run("chmod +x xdg-open");
        }
        setenv("PATH", folder.path().c_str(), 1);
        const platform::SystemClock clock;
        NativeDesktop desktop("Maker", "Product");
        EXPECT_EQ(desktop.openUrl("example.org/a?b=c;d"), opened);
        EXPECT_LT(clock.now(), 4000);
        setenv("PATH", previous.c_str(), 1);
        if (!opener.empty()) {
            EXPECT_EQ(folder.run("cat taken"), "http://example.org/a?b=c;d\n");
        }
    }
}
