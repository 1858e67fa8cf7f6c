#include "contentc/source/Node.h"

#include "contentc/source/Expression.h"
#include "framework/core/FString.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace contentc {

void Node::expect(std::size_t least, std::size_t most, std::string_view keys) const
{
    if (arguments.size() < least)
        fail("'{}' needs {} argument(s), not {}", keyword, least, arguments.size());
    if (arguments.size() > most)
        fail("'{}' has one argument too many: '{}'", keyword, arguments[most].text);
    for (const Word& given : options) {
        if (!listHolds(keys, given.key))
            fail("'{}' has no option '{}' (it has: {})", keyword, given.key, keys.empty() ? "none" : keys);
    }
}

const std::string& Node::word(std::size_t index) const
{
    if (index >= arguments.size())
        fail("'{}' needs {} argument(s), not {}", keyword, index + 1, arguments.size());
    return arguments[index].text;
}

int Node::integer(std::size_t index) const
{
    return static_cast<int>(std::lround(number(index)));
}

bool Node::hasFlag(std::string_view flag) const
{
    return std::ranges::any_of(arguments, [&](const Word& given) { return !given.quoted && given.text == flag; });
}

const std::string* Node::findOption(std::string_view key) const
{
    const auto found = std::ranges::find(options.rbegin(), options.rend(), key, &Word::key);
    return found == options.rend() ? nullptr : &found->text;
}

const std::string& Node::option(std::string_view key) const
{
    const std::string* text = findOption(key);
    if (!text)
        fail("'{}' needs the option {}=", keyword, key);
    return *text;
}

std::string Node::option(std::string_view key, std::string_view fallback) const
{
    const std::string* text = findOption(key);
    return text ? *text : std::string(fallback);
}

double Node::numberOption(std::string_view key, double fallback) const
{
    const std::string* text = findOption(key);
    return text ? toNumber(*text) : fallback;
}

int Node::integerOption(std::string_view key, int fallback) const
{
    return static_cast<int>(std::lround(numberOption(key, fallback)));
}

std::vector<std::string> Node::listOption(std::string_view key) const
{
    std::vector<std::string> items;
    if (const std::string* text = findOption(key)) {
        for (const std::string_view item : FString::split(*text, ','))
            items.emplace_back(FString::trim(item));
    }
    return items;
}

std::vector<double> Node::numbersOption(std::string_view key, std::vector<double> fallback) const
{
    const std::vector<std::string> items = listOption(key);
    if (items.size() > 1 && items.size() != fallback.size())
        fail("{}= needs {} numbers, not {}", key, fallback.size(), items.size());
    for (std::size_t i = 0; i < fallback.size() && !items.empty(); ++i)
        fallback[i] = toNumber(items[std::min(i, items.size() - 1)]);
    return fallback;
}

FColor Node::colorOption(std::string_view key, FColor fallback) const
{
    const std::string* text = findOption(key);
    return text ? toColor(*text) : fallback;
}

const Node* Node::findChild(std::string_view childKeyword) const
{
    const auto found = std::ranges::find(children, childKeyword, &Node::keyword);
    return found == children.end() ? nullptr : &*found;
}

const Node& Node::child(std::string_view childKeyword) const
{
    const Node* found = findChild(childKeyword);
    if (!found)
        fail("'{}' needs a line '{}' under it", keyword, childKeyword);
    return *found;
}

std::string Node::verbatim() const
{
    std::string text;
    for (const Node& line : children) {
        if (line.keyword == k_verbatim)
            text += line.raw + '\n' + line.verbatim();
    }
    return text;
}

double Node::toNumber(std::string_view text) const
{
    const std::optional<double> value = parseNumber(text);
    if (!value)
        fail("'{}' is not a number (arithmetic goes in parentheses)", text);
    return *value;
}

FColor Node::toColor(std::string_view text) const
{
    const std::optional<FColor> color = parseColor(text);
    if (!color)
        fail("'{}' is not a colour (#rgb, #rrggbb or #rrggbbaa)", text);
    return *color;
}

std::string Node::fingerprint() const
{
    std::string text = keyword + '\x1f' + raw;
    for (const auto* words : {&arguments, &options}) {
        for (const Word& given : *words)
            text += '\x1f' + given.key + (given.quoted ? '"' : '=') + given.text;
    }
    text += '\x02';
    for (const Node& line : children)
        text += line.fingerprint();
    return text + '\x03';
}

std::optional<FColor> parseColor(std::string_view text)
{
    if (!text.starts_with('#'))
        return std::nullopt;
    std::string digits(text.substr(1));
    if (digits.size() == 3 || digits.size() == 4) {
        for (std::size_t i = 0; i < digits.size(); i += 2)
            digits.insert(i, 1, digits[i]);
    }
    if (digits.size() == 6)
        digits += "ff";
    std::uint32_t rgba = 0;
    const char* end = digits.data() + digits.size();
    if (digits.size() != 8 || std::from_chars(digits.data(), end, rgba, 16).ptr != end)
        return std::nullopt;
    return FColor::fromArgb(rgba >> 8 | rgba << 24);
}

bool listHolds(std::string_view list, std::string_view word)
{
    const std::vector<std::string_view> words = FString::split(list, ' ');
    return std::ranges::find(words, word) != words.end();
}

} // namespace contentc
