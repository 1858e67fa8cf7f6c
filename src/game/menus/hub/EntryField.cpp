#include "game/menus/hub/EntryField.h"

namespace {

constexpr std::wstring_view k_characters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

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
