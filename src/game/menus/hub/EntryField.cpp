#include "game/menus/hub/EntryField.h"

namespace {

constexpr std::wstring_view k_characters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ ";

/// A letter with an accent is typed as its plain capital, the way capitals are often written in French: a player who
/// types "Hélène" finds HELENE, where the letters that the entry cannot hold would have left HLNE. So is one that a
/// dead key makes with a mark that the letter does not take in French, as the acute with the c that some keyboards give
/// for a cedilla: "Franćois" is FRANCOIS.
KeyCode withoutAccent(KeyCode key)
{
    // Each block runs from its first letter on, capitals and small letters as the block has them; a mark stands for a
    // sign, for two letters in one, or for a letter of its own.
    struct Block {
        KeyCode first;
        std::wstring_view plain;
    };
    constexpr Block k_blocks[] = {
        {0xC0, L"AAAAAA?CEEEEIIII?NOOOOO?OUUUUY??AAAAAA?CEEEEIIII?NOOOOO?OUUUUY?Y"},
        {0x100,
         L"AAAAAACCCCCCCCDDDDEEEEEEEEEEGGGGGGGGHHHHIIIIIIIIII??JJKK?LLLLLLLLLLNNNNNN???OOOOOO??RRRRRRSSSSSSSSTTTTTTUUUU"
         L"UUUUUUUUWWYYYZZZZZZ?"},
    };
    for (const auto& [first, plain] : k_blocks) {
        const std::size_t index = key - first;
        if (key >= first && index < plain.size())
            return plain[index] == L'?' ? key : static_cast<KeyCode>(plain[index]);
    }
    return key;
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
