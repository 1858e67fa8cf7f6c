#pragma once

#include "platform/Desktop.h"

namespace platform {

/// A desktop that follows the XDG conventions.
class NativeDesktop final : public Desktop {
public:
    NativeDesktop(std::string maker, std::string product);

    std::string preferencesFile() const;

    std::vector<std::string> archiveFolders() const override;
    std::string applicationDataFolder() const override;
    std::string localeLanguage() const override;
    void showError(const std::string& title, const std::string& text) override;
    std::optional<std::size_t> ask(const std::string& title, const std::string& text,
                                   const std::vector<std::string>& answers, std::size_t cancel) override;

private:
    bool launchBrowser(const std::string& url) override;
    std::string userFolder(const char* variable, const char* fallback) const;

    std::string m_maker;
    std::string m_product;
};

/// The text as a box can draw it: each byte that is not part of a UTF-8 character, as in a path named in another
/// encoding, becomes '?'. X would leave such a byte out, and its fonts draw no replacement character. A long line is
/// broken at a space, for the box does not wrap it.
std::string boxText(std::string_view text);

/// Ends the box that is up, if one is, and lets no other come up: the game is ending. Safe in a signal handler.
void endMessageBoxes() noexcept;

} // namespace platform
