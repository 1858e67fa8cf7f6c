#pragma once

#include "contentc/source/Location.h"
#include "framework/core/FColor.h"

#include <optional>
#include <span>
#include <vector>

namespace contentc {

/// One argument of a line. An option (`key=text`) has a key; a plain argument has none.
struct Word {
    std::string key;
    std::string text;
    bool quoted = false;
};

/// One line of source and the lines indented under it:
///
///     keyword argument "another argument" key=value list=1,2,3
///         child ...
///
/// In the nodes that a compiler gets, templates, loops, conditions and arithmetic are already worked out.
/// Every getter fails, with file and line, when what it asks for is missing or of the wrong kind.
struct Node {
    /// The keywords of lines that are not split into words: `<svg markup>` and `| verbatim text`.
    static constexpr std::string_view k_markup = "<";
    static constexpr std::string_view k_verbatim = "|";

    Location where;
    std::string keyword;
    std::vector<Word> arguments;
    std::vector<Word> options;
    /// A markup line whole, a verbatim line after its bar.
    std::string raw;
    std::vector<Node> children;

    template <class... Args>
    [[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) const
    {
        where.fail(format, std::forward<Args>(args)...);
    }

    /// Fails unless there are `least` to `most` arguments, and no option but those in `keys` (space-separated).
    void expect(std::size_t least, std::size_t most, std::string_view keys = {}) const;
    static constexpr std::size_t k_any = ~std::size_t{0};

    const std::string& word(std::size_t index) const;
    double number(std::size_t index) const { return toNumber(word(index)); }
    int integer(std::size_t index) const;
    /// Whether one of the unquoted arguments is this word.
    bool hasFlag(std::string_view flag) const;

    /// Null when the option is not given. Of two with the same key, the later counts.
    const std::string* findOption(std::string_view key) const;
    const std::string& option(std::string_view key) const;
    std::string option(std::string_view key, std::string_view fallback) const;
    double numberOption(std::string_view key, double fallback) const;
    int integerOption(std::string_view key, int fallback) const;
    /// The items of `key=a,b,c`; none when the option is not given.
    std::vector<std::string> listOption(std::string_view key) const;
    /// Exactly as many numbers as the fallback has; a single number stands for all of them.
    std::vector<double> numbersOption(std::string_view key, std::vector<double> fallback) const;
    FColor colorOption(std::string_view key, FColor fallback) const;

    /// The first child with that keyword, or null.
    const Node* findChild(std::string_view childKeyword) const;
    const Node& child(std::string_view childKeyword) const;
    /// The verbatim lines among the children, each with its line end.
    std::string verbatim() const;

    double toNumber(std::string_view text) const;
    FColor toColor(std::string_view text) const;

    /// All that the node and its children say, without where they say it: what a job's inputs should hold.
    std::string fingerprint() const;
};

using Nodes = std::vector<Node>;

/// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa".
std::optional<FColor> parseColor(std::string_view text);
/// Whether a list of words separated by spaces holds this word.
bool listHolds(std::string_view list, std::string_view word);

} // namespace contentc
