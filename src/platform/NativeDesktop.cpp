#include "platform/NativeDesktop.h"

#include "platform/SdlWindow.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

} // namespace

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

void NativeDesktop::showError(const std::string& title, const std::string& text)
{
    if (!startVideo())
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<std::size_t> NativeDesktop::ask(const std::string& title, const std::string& text,
                                              const std::vector<std::string>& answers)
{
    if (!startVideo())
        return {};
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (const std::string& answer : answers)
        buttons.push_back({0, static_cast<int>(buttons.size()), answer.c_str()});
    if (!buttons.empty())
        buttons.front().flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 nullptr,
                                 title.c_str(),
                                 text.c_str(),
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
    return SDL_OpenURL(url.c_str()) == 0; // Hands the address to xdg-open as one argument.
}

} // namespace platform
