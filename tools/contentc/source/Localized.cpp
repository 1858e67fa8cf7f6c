#include "contentc/source/Localized.h"

namespace contentc {
namespace {

constexpr std::size_t k_shown = 48;

/// Tells the mark at fault, which may lie on any line of a drawing.
[[noreturn]] void failAt(std::string_view mark, const Location& where)
{
    const std::string_view shown = mark.size() > k_shown ? mark.substr(0, k_shown) : mark;
    where.fail("missing translation: write [[English|French]], not \"{}{}\"", shown,
               mark.size() > k_shown ? "..." : "");
}

} // namespace

Localized Localized::split(std::string_view text, const Location& where)
{
    Localized result;
    for (;;) {
        const std::size_t open = text.find("[[");
        // A mark that lacks a bracket would take in all that lies up to the next one, or show in both languages.
        if (const std::size_t stray = text.substr(0, open).find("]]"); stray != std::string_view::npos)
            failAt(text.substr(0, stray + 2).substr(stray + 2 > k_shown ? stray + 2 - k_shown : 0), where);
        result.english += text.substr(0, open);
        result.french += text.substr(0, open);
        if (open == std::string_view::npos)
            return result;
        const std::size_t bar = text.find('|', open);
        const std::size_t close = text.find("]]", open);
        if (close == std::string_view::npos || bar > close || text.find("[[", open + 2) < close)
            failAt(text.substr(open, close == std::string_view::npos ? close : close + 2 - open), where);
        result.english += text.substr(open + 2, bar - open - 2);
        result.french += text.substr(bar + 1, close - bar - 1);
        text.remove_prefix(close + 2);
    }
}

} // namespace contentc
