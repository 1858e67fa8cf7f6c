#include "game/menus/hub/EntryField.h"

namespace {

constexpr std::wstring_view k_characters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

/// A letter with an accent is typed as its plain capital, the way capitals are often written in French: a player who
/// types "Hélène" finds HELENE, where the letters that the entry cannot hold would have left HLNE.
KeyCode withoutAccent(KeyCode key)
{
    // From U+00C0 to U+00FF, capitals then small letters; a mark stands for a sign, or for two letters in one.
    constexpr KeyCode k_first = 0xC0;
    constexpr std::wstring_view k_plain = L"AAAAAA?CEEEEIIII?NOOOOO?OUUUUY??AAAAAA?CEEEEIIII?NOOOOO?OUUUUY?Y";
    const std::size_t index = key - k_first;
    if (key < k_first || index >= k_plain.size() || k_plain[index] == L'?')
        return key;
    return static_cast<KeyCode>(k_plain[index]);
}

} // namespace

EntryField::EntryField()
{
    setMaxLength(k_longestEntry);
    setAllowedCharacters(std::wstring(k_characters));
}

void EntryField::setEntryText(const std::wstring& text)
{
    setText(text);
    setCaretPosition(static_cast<int>(text.size()));
    m_isSuggestion = true;
}

bool EntryField::onKeyDown(KeyCode key)
{
    key = withoutAccent(key);
    if (key >= 'a' && key <= 'z')
        key = static_cast<KeyCode>(key - 'a' + 'A');
    const bool edits = k_characters.find(key) != k_characters.npos || key == k_keyBackspace || key == k_keyDelete;
    if (edits && std::exchange(m_isSuggestion, false))
        doSetText(makeText({}));
    return (key != ' ' || getCaretPosition() > 0) && FTextField::onKeyDown(key);
}

void EntryField::pressAtEnd(KeyCode key)
{
    callOnOwnerThread([this, key] {
        setCaretPosition(static_cast<int>(getEntryText().size()));
        onKeyDown(key);
    });
}

void EntryField::doSetText(FText text)
{
    const std::wstring_view shown = textOf(text);
    const std::size_t first = std::min(shown.find_first_not_of(L' '), shown.size());
    FTextField::doSetText(first == 0 ? std::move(text) : makeText(std::wstring(shown.substr(first))));
}
