#pragma once

#include "contentc/source/Location.h"
#include "framework/core/FMessageTable.h"

namespace contentc {

/// A text in both languages.
struct Localized {
    std::string english;
    std::string french;

    /// From a text in which `[[Play|Jouer]]` marks what differs.
    static Localized split(std::string_view text, const Location& where);

    const std::string& in(Language language) const { return language == Language::k_french ? french : english; }
    bool differs() const { return english != french; }
};

inline constexpr Language k_languages[] = {Language::k_english, Language::k_french};

} // namespace contentc
