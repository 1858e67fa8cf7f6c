#pragma once

#include "framework/ui/Widgets.h"

/// Where names and code words are typed: up to eight capitals and spaces, and never a space first.
class EntryField final : public FTextField {
public:
    static constexpr int k_longestEntry = 8;

    EntryField();

    /// A suggestion, which the first key that edits replaces.
    void setEntryText(const std::wstring& text);
    std::wstring getEntryText() const { return std::wstring(textOf(getText())); }
    /// A key with the caret put at the end first, as a key of the on-screen keyboard works.
    void pressAtEnd(KeyCode key);

    /// Drops what would stand first as spaces, wherever the caret made them.
    void doSetText(FText text) override;
    bool onKeyDown(KeyCode key) override;
    /// A held Enter counts once: each repeat would close what the one before brought up, and open it again.
    bool onKeyRepeat(KeyCode key) override { return key != k_keyEnter && FTextField::onKeyRepeat(key); }

private:
    bool m_isSuggestion = false;
};
