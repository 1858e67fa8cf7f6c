#pragma once

#include <string_view>

namespace platform {
struct Platform;
}

/// The numbers are those in the names of the language archives.
enum class Language { k_english = 1, k_french = 2 };

enum class FMessage {
    k_no = 1,
    k_askForUpdateCheck = 4,
    k_soundDriver = 6,
    k_fileMissing = 8,
    k_fileCorrupted = 9,
    k_writeFailed = 10,
    k_otherInstance = 11,
    k_graphicsDrawing = 13,
    k_systemError = 19,
    k_yes = 21,
    k_graphicsStart = 22,
    /// The update question's two answers that are remembered, and what the question says of them.
    k_always = 100,
    k_never = 101,
    k_alwaysAndNever = 102,
    /// Something other than a file where a file must be.
    k_notAFile = 103,
};

/// The framework's own messages, which must be there even when no archive is.
namespace FMessageTable {

Language language();
void setLanguage(Language language);
/// UTF-8, in the current language.
std::string_view text(FMessage message);

} // namespace FMessageTable

/// The language that the preference "LANGUAGE" names (1033 or 1036), else that of the locale, else English.
Language detectLanguage(const platform::Platform& platform);
