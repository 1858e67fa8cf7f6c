#include "platform/NativeDesktop.h"

#include "platform/SdlWindow.h"

#include <SDL.h>
#include <langinfo.h>
#include <pthread.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {
namespace {

std::string environment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

std::string homeFolder()
{
    if (std::string home = environment("HOME"); !home.empty())
        return home;
    const passwd* user = getpwuid(getuid());
    return user ? user->pw_dir : "/";
}

/// A box is shown by a process of its own, which the game waits for. It must end with the game, however the game ends,
/// and not outlive it waiting for a click that nobody will give.
std::atomic<bool> showingBox = false;
pid_t gameProcess = 0;
/// Shared with the box's processes. A box may take more than one: where the first fails, as when it is killed, the
/// desktop's own box maker is tried next. A signal can fall between the two, or between a fork and the child's start:
/// each child writes its id and then looks whether the boxes have ended, and the game marks them ended and then kills
/// the child whose id it finds, so that one of the two always sees the other.
struct BoxWatch {
    std::atomic<pid_t> process = 0;
    std::atomic<bool> ended = false;
};
BoxWatch* boxWatch = nullptr;

void onForkInChild()
{
    if (!showingBox)
        return;
    // Killed when the thread that shows it ends, the game's main thread: with the game, even one killed at once.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != gameProcess)
        _exit(1);
    // The game's own handlers would have it wait for a look at the events that never comes.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (std::signal(SIGHUP, SIG_DFL) == SIG_IGN)
        std::signal(SIGHUP, SIG_IGN);
    // The box takes its locale from the environment, and X draws our UTF-8 text only in a locale of that encoding:
    // in a plain C one, or one that is not installed, the text would stop at its first accent.
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setenv("LC_ALL", "C.UTF-8", 1);
    boxWatch->process.store(getpid());
    if (boxWatch->ended)
        _exit(1);
}

/// For as long as a box may be up. False when none may come up.
class BoxShown {
public:
    BoxShown()
    {
        static std::once_flag prepared;
        std::call_once(prepared, [] {
            void* shared = mmap(nullptr, sizeof(BoxWatch), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            if (shared != MAP_FAILED)
                boxWatch = new (shared) BoxWatch;
            pthread_atfork(nullptr, nullptr, onForkInChild);
        });
        gameProcess = getpid();
        showingBox = boxWatch != nullptr && !boxWatch->ended;
    }
    ~BoxShown()
    {
        showingBox = false;
        if (boxWatch)
            boxWatch->process.store(0);
    }
    BoxShown(const BoxShown&) = delete;
    BoxShown& operator=(const BoxShown&) = delete;

    explicit operator bool() const { return showingBox; }
};

/// How long the desktop's opener has to tell that nothing could take the page, as it does at once when there is no
/// browser; one that is still busy then has handed the page on, or is showing it itself.
constexpr auto k_openerVerdict = std::chrono::seconds(2);
constexpr auto k_openerPoll = std::chrono::milliseconds(10);

} // namespace

void endMessageBoxes() noexcept
{
    if (!boxWatch)
        return;
    boxWatch->ended = true;
    if (const pid_t box = boxWatch->process.load(); box > 0)
        kill(box, SIGKILL);
}

NativeDesktop::NativeDesktop(std::string maker, std::string product)
    : m_maker(std::move(maker)), m_product(std::move(product))
{
}

std::string NativeDesktop::userFolder(const char* variable, const char* fallback) const
{
    std::filesystem::path base = environment(variable);
    if (!base.is_absolute())
        base = std::filesystem::path(homeFolder()) / fallback;
    return base / m_maker / m_product;
}

std::string NativeDesktop::preferencesFile() const
{
    return userFolder("XDG_CONFIG_HOME", ".config") + "/preferences";
}

std::string NativeDesktop::applicationDataFolder() const
{
    return userFolder("XDG_DATA_HOME", ".local/share");
}

std::vector<std::string> NativeDesktop::archiveFolders() const
{
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    return {program.parent_path(), program.parent_path().parent_path() / "share" / program.filename()};
}

std::string NativeDesktop::localeLanguage() const
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::string locale = environment(variable); !locale.empty())
            return locale.substr(0, locale.find_first_of("_.@"));
    return "en";
}

namespace {

/// The desktop's boxes do not wrap their lines, and a long one ran off a small screen, or made a box too wide for the
/// display to show at all: a line longer than this, in characters, is broken at its last space within it, or else
/// after its last slash, as a long path with no space is, or else where it reaches this length.
constexpr std::size_t k_boxLineLength = 80;

/// A word longer than this, in characters, which only a path is, keeps half as many of its first characters and of its
/// last, with three dots between (the boxes' fonts may lack an ellipsis): a folder as deep as the system allows made a
/// box taller than the screen, its button below it.
constexpr std::size_t k_boxWordLength = 3 * k_boxLineLength;

bool isCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

std::string shortenedWords(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = std::string_view(text).substr(at, end - at);
        const auto length = static_cast<std::size_t>(std::count_if(word.begin(), word.end(), isCharacter));
        if (length <= k_boxWordLength) {
            shown += word;
        } else {
            // Where the word's character of that number, from 0, begins: the halves are cut between characters.
            const auto characterAt = [&word](std::size_t index) {
                std::size_t counted = 0;
                for (std::size_t byte = 0; byte < word.size(); ++byte)
                    if (isCharacter(word[byte]) && counted++ == index)
                        return byte;
                return word.size();
            };
            constexpr std::size_t half = k_boxWordLength / 2;
            shown += word.substr(0, characterAt(half));
            shown += "...";
            shown += word.substr(characterAt(length - half));
        }
        if (end < text.size())
            shown += text[end];
        at = end + 1;
    }
    return shown;
}

std::string wrapped(std::string text)
{
    std::size_t characters = 0;
    std::size_t lastSpace = std::string::npos;
    std::size_t lastSlash = std::string::npos;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') {
            characters = 0;
            lastSpace = std::string::npos;
            lastSlash = std::string::npos;
            continue;
        }
        if (text[at] == ' ')
            lastSpace = at;
        if (isCharacter(text[at]) && ++characters > k_boxLineLength) {
            // Where the next line starts.
            std::size_t rest = std::string::npos;
            if (lastSpace != std::string::npos) {
                text[lastSpace] = '\n';
                rest = lastSpace + 1;
            } else if (lastSlash != std::string::npos) {
                text.insert(lastSlash + 1, 1, '\n');
                ++at;
                rest = lastSlash + 2;
            } else {
                text.insert(at, 1, '\n');
                rest = ++at;
            }
            characters = static_cast<std::size_t>(std::count_if(text.begin() + static_cast<std::ptrdiff_t>(rest),
                                                                text.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                                                isCharacter));
            lastSpace = std::string::npos;
            if (lastSlash < rest)
                lastSlash = std::string::npos;
        }
        if (text[at] == '/')
            lastSlash = at;
    }
    return text;
}

} // namespace

std::string boxText(std::string_view text)
{
    // The length of the UTF-8 character at the start of `rest`, or 0 when it starts with no whole character. The
    // second byte's range leaves out long forms, surrogates and anything past U+10FFFF.
    const auto characterLength = [](std::string_view rest) -> std::size_t {
        const auto byte = [&rest](std::size_t at) { return static_cast<unsigned char>(rest[at]); };
        const unsigned char lead = byte(0);
        if (lead < 0x80)
            return 1;
        const std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || rest.size() < length)
            return 0;
        const unsigned char lowest = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char highest = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (byte(1) < lowest || byte(1) > highest)
            return 0;
        for (std::size_t at = 2; at < length; ++at)
            if ((byte(at) & 0xC0) != 0x80)
                return 0;
        return length;
    };
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = characterLength(text.substr(at))) {
            shown += text.substr(at, length);
            at += length;
        } else {
            shown += '?';
            ++at;
        }
    }
    return wrapped(shortenedWords(shown));
}

void NativeDesktop::showError(const std::string& title, const std::string& text)
{
    const BoxShown shownBox;
    if (!shownBox || !startVideo())
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, boxText(title).c_str(), boxText(text).c_str(), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<std::size_t> NativeDesktop::ask(const std::string& title, const std::string& text,
                                              const std::vector<std::string>& answers, std::size_t cancel)
{
    const BoxShown shownBox;
    if (!shownBox || !startVideo())
        return {};
    std::vector<std::string> shownAnswers;
    std::transform(answers.begin(), answers.end(), std::back_inserter(shownAnswers), boxText);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const std::string& answer : shownAnswers)
        buttons.push_back({0, static_cast<int>(buttons.size()), answer.c_str()});
    if (!buttons.empty())
        buttons.front().flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // Without a button of its own, Escape would do nothing at all.
    if (cancel < buttons.size())
        buttons[cancel].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const std::string shownTitle = boxText(title);
    const std::string shownText = boxText(text);
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 nullptr,
                                 shownTitle.c_str(),
                                 shownText.c_str(),
                                 static_cast<int>(buttons.size()),
                                 buttons.data(),
                                 nullptr};
    int chosen = -1;
    const bool shown = SDL_ShowMessageBox(&box, &chosen) == 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!shown || chosen < 0 || static_cast<std::size_t>(chosen) >= answers.size())
        return {};
    return static_cast<std::size_t>(chosen);
}

bool NativeDesktop::launchBrowser(const std::string& url)
{
    // The address goes to the desktop's opener as one argument, with no shell. Only its end says whether a browser
    // took the page: started, it may still find none, and the caller must not take that for an open page.
    std::vector<char*> variables;
    for (char** variable = environ; *variable; ++variable) {
        // A launcher may preload a library into the game alone, not into the browser.
        if (!std::string_view(*variable).starts_with("LD_PRELOAD="))
            variables.push_back(*variable);
    }
    variables.push_back(nullptr);
    std::string program = "xdg-open";
    std::string address = url;
    char* arguments[] = {program.data(), address.data(), nullptr};
    pid_t opener = 0;
    if (posix_spawnp(&opener, program.c_str(), nullptr, nullptr, arguments, variables.data()) != 0)
        return false;

    const auto verdict = std::chrono::steady_clock::now() + k_openerVerdict;
    int status = 0;
    for (;;) {
        const pid_t ended = TEMP_FAILURE_RETRY(waitpid(opener, &status, WNOHANG));
        if (ended == opener)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return false;
        if (std::chrono::steady_clock::now() >= verdict)
            break;
        std::this_thread::sleep_for(k_openerPoll);
    }
    // It runs on with the page; it is waited for when it ends, so as to leave nothing behind.
    std::thread([opener] {
        int ignored = 0;
        TEMP_FAILURE_RETRY(waitpid(opener, &ignored, 0));
    }).detach();
    return true;
}

} // namespace platform
