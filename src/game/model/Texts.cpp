#include "game/model/Texts.h"

std::wstring toUpperAscii(std::wstring text)
{
    for (wchar_t& character : text)
        if (character >= L'a' && character <= L'z')
            character += L'A' - L'a';
    return text;
}

void Placeholders::set(std::wstring placeholder, std::wstring value)
{
    m_values[std::move(placeholder)] = std::move(value);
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
