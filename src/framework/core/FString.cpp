#include "framework/core/FString.h"

#include "framework/core/FDebug.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace FString {
namespace {

bool isEncodable(wchar_t character)
{
    return character >= 0 && character <= 0xFFFF && (character < 0xD800 || character > 0xDFFF);
}

template <class Char>
std::basic_string<Char> replaceEvery(std::basic_string<Char> text, std::basic_string_view<Char> what,
                                     std::basic_string_view<Char> with)
{
    if (what.empty())
        return text;
    for (std::size_t at = text.find(what); at != text.npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

template <class Char>
std::vector<std::basic_string_view<Char>> splitAt(std::basic_string_view<Char> text, Char separator)
{
    std::vector<std::basic_string_view<Char>> pieces;
    while (!text.empty()) {
        pieces.push_back(text.substr(0, text.find(separator)));
        text.remove_prefix(std::min(pieces.back().size() + 1, text.size()));
    }
    return pieces;
}

} // namespace

std::wstring fromUtf8(std::string_view text)
{
    constexpr wchar_t k_leastOfLength[] = {0, 0x80, 0x800};
    const auto require = [](bool valid) { FDebug::checkFile(valid, "Invalid UTF-8 text"); };

    std::wstring wide;
    wide.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        const std::size_t following = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
        require((lead & 0xC0) != 0x80 && lead < 0xF0 && following <= text.size() - at);

        wchar_t character = following ? lead & 0x3F >> following : lead;
        for (std::size_t count = 0; count < following; ++count, ++at) {
            require((text[at] & 0xC0) == 0x80);
            character = character << 6 | (text[at] & 0x3F);
        }
        require(character >= k_leastOfLength[following] && isEncodable(character));
        wide += character;
    }
    return wide;
}

std::string toUtf8(std::wstring_view text)
{
    std::string narrow;
    const auto put = [&narrow](int byte) { narrow += static_cast<char>(byte); };
    for (const wchar_t character : text) {
        if (!isEncodable(character)) {
            put('?');
        } else if (character < 0x80) {
            put(character);
        } else if (character < 0x800) {
            put(0xC0 | character >> 6);
            put(0x80 | (character & 0x3F));
        } else {
            put(0xE0 | character >> 12);
            put(0x80 | (character >> 6 & 0x3F));
            put(0x80 | (character & 0x3F));
        }
    }
    return narrow;
}

std::string toAscii(std::wstring_view text)
{
    std::string narrow;
    for (const wchar_t character : text)
        narrow += character < 128 ? static_cast<char>(character) : '-';
    return narrow;
}

std::string toLower(std::string_view text)
{
    std::string lower(text);
    for (char& character : lower)
        if (character >= 'A' && character <= 'Z')
            character += 'a' - 'A';
    return lower;
}

std::wstring replaceAll(std::wstring text, std::wstring_view what, std::wstring_view with)
{
    return replaceEvery(std::move(text), what, with);
}

std::string replaceAll(std::string text, std::string_view what, std::string_view with)
{
    return replaceEvery(std::move(text), what, with);
}

std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator)
{
    return splitAt(text, separator);
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    return splitAt(text, separator);
}

std::string_view trim(std::string_view text)
{
    constexpr std::string_view k_blanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(k_blanks), text.size()));
    return text.substr(0, text.find_last_not_of(k_blanks) + 1);
}

bool isDigits(std::string_view text)
{
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

int toInt(std::wstring_view text)
{
    const std::string narrow = toAscii(text.substr(0, text.find_first_not_of(L" \t\r\n+-0123456789")));
    std::string_view digits = trim(narrow);
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

template <class Number>
std::optional<Number> parse(std::string_view text)
{
    Number value{};
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return {};
    return value;
}

template std::optional<std::uint8_t> parse(std::string_view);
template std::optional<std::uint16_t> parse(std::string_view);
template std::optional<std::int32_t> parse(std::string_view);
template std::optional<std::uint32_t> parse(std::string_view);
template std::optional<std::int64_t> parse(std::string_view);
template std::optional<std::uint64_t> parse(std::string_view);
template std::optional<float> parse(std::string_view);
template std::optional<double> parse(std::string_view);

std::string withThousands(std::int64_t value, std::string_view separator)
{
    std::string text = std::to_string(value);
    const std::size_t firstDigit = value < 0;
    for (std::size_t end = text.size(); end > firstDigit + 3;)
        text.insert(end -= 3, separator);
    return text;
}

} // namespace FString

std::wstring intToWString(std::int64_t value)
{
    return std::to_wstring(value);
}
