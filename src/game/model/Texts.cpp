#include "game/model/Texts.h"

#include <algorithm>
#include <regex>

std::wstring toUpperAscii(std::wstring text)
{
    for (wchar_t& character : text)
        if (character >= L'a' && character <= L'z')
            character += L'A' - L'a';
    return text;
}

std::wstring inCapitals(std::wstring text)
{
    // Each small letter above z that the type has, over its capital.
    static constexpr std::wstring_view small = L"àâäæçèéêëîïñôöùûüÿœáíóú";
    static constexpr std::wstring_view capital = L"ÀÂÄÆÇÈÉÊËÎÏÑÔÖÙÛÜŸŒAIOU";
    static_assert(small.size() == capital.size());
    for (wchar_t& character : text) {
        if (character >= L'a' && character <= L'z')
            character += L'A' - L'a';
        else if (const std::size_t found = small.find(character); found != small.npos)
            character = capital[found];
    }
    return text;
}

namespace {

bool isCapital(wchar_t letter)
{
    return (letter >= L'A' && letter <= L'Z') || (letter >= L'\u00c0' && letter <= L'\u00de' && letter != L'\u00d7');
}

bool isSmall(wchar_t letter)
{
    return (letter >= L'a' && letter <= L'z') || (letter >= L'\u00df' && letter <= L'\u00ff' && letter != L'\u00f7');
}

} // namespace

std::wstring nameInSentence(std::wstring name)
{
    if (std::ranges::any_of(name, isSmall))
        return name;
    bool startsWord = true;
    for (wchar_t& letter : name) {
        if (isCapital(letter) && !startsWord)
            letter += L'a' - L'A';
        startsWord = letter == L' ' || letter == L'-' || letter == L'\'' || letter == L'\u2019';
    }
    return name;
}

void Placeholders::set(std::wstring placeholder, std::wstring value)
{
    // The groups of a French figure, "7 000$", stay on one line of the text that they go into, by the rule that the
    // content compiler gives the texts' own figures: a space between a digit and three more that end there.
    static const std::wregex groupSpace(LR"((\d) (?=\d{3}(?!\d)))");
    m_values[std::move(placeholder)] = std::regex_replace(value, groupSpace, L"$1\u00A0");
}

std::wstring Placeholders::expand(std::wstring_view text) const
{
    std::wstring expanded;
    while (!text.empty()) {
        const auto known = text.front() == L'{' ? m_values.find(text.substr(0, text.find(L'}') + 1)) : m_values.end();
        if (known == m_values.end()) {
            expanded += text.front();
            text.remove_prefix(1);
        } else {
            expanded += known->second;
            text.remove_prefix(known->first.size());
        }
    }
    return expanded;
}
