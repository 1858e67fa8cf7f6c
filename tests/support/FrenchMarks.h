#pragma once

#include <optional>
#include <string>
#include <string_view>

/// French parts "? ! : ;" from the word before by a no-break space, so that no line of a box can begin with one. This
/// gives the first mark that a plain space stands before, with the words around it, or nothing.
inline std::optional<std::string> looseFrenchMark(std::string_view utf8)
{
    for (std::size_t at = utf8.find_first_of("?!:;", 1); at != std::string_view::npos;
         at = utf8.find_first_of("?!:;", at + 1)) {
        if (utf8[at - 1] == ' ') {
            const std::size_t from = at < 20 ? 0 : at - 20;
            return std::string(utf8.substr(from, at + 10 - from));
        }
    }
    return std::nullopt;
}
