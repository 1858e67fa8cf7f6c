#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What the game asks of the user's desktop. Texts and paths are UTF-8.
class Desktop {
public:
    virtual ~Desktop() = default;

    /// The folders that may hold the game's archives, best first. Never the working directory.
    virtual std::vector<std::string> archiveFolders() const = 0;
    /// The user's own folder for saves and settings. It may not exist yet.
    virtual std::string applicationDataFolder() const = 0;
    /// The language of the user's locale, such as "fr".
    virtual std::string localeLanguage() const = 0;

    /// Shows a box and waits for it to be dismissed; does nothing without a display. Main thread only.
    virtual void showError(const std::string& title, const std::string& text) = 0;
    /// Shows a box with one button an answer, first to last, and waits for one to be chosen: its index. Enter
    /// chooses the first, Escape the one at `cancel`. Nothing when the box is closed otherwise, or cannot be shown.
    /// Main thread only.
    virtual std::optional<std::size_t> ask(const std::string& title, const std::string& text,
                                           const std::vector<std::string>& answers, std::size_t cancel) = 0;

    /// Opens a web page in the user's browser. False when the address is not an http or https one, or when no browser
    /// could take it.
    bool openUrl(std::string_view address);

protected:
    virtual bool launchBrowser(const std::string& url) = 0;
};

/// Keeps its files in one given folder and only takes note of what it is asked to show.
class HeadlessDesktop final : public Desktop {
public:
    explicit HeadlessDesktop(std::string home) : archives{home}, m_home(std::move(home)) {}

    std::vector<std::string> archiveFolders() const override { return archives; }
    std::string applicationDataFolder() const override { return m_home; }
    std::string localeLanguage() const override { return language; }
    void showError(const std::string&, const std::string& text) override { errors.push_back(text); }
    /// Takes note of the question and gives the answer that a test has set.
    std::optional<std::size_t> ask(const std::string&, const std::string& text, const std::vector<std::string>& answers,
                                   std::size_t cancel) override
    {
        questions.push_back(text);
        offeredAnswers = answers;
        offeredCancel = cancel;
        return answer;
    }

    std::vector<std::string> archives;
    std::string language = "en";
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<std::string> offeredAnswers;
    std::optional<std::size_t> offeredCancel;
    std::optional<std::size_t> answer;
    std::vector<std::string> openedUrls;

private:
    bool launchBrowser(const std::string& url) override
    {
        openedUrls.push_back(url);
        return true;
    }

    std::string m_home;
};

} // namespace platform
