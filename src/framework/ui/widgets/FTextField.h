#pragma once

#include "framework/core/FListenerSet.h"
#include "framework/ui/widgets/FLabel.h"

/// A label that the player can edit while it has the focus, with a caret and a selection.
class FTextField : public FLabel {
public:
    /// Limits for `setMaxLength` beside a number of characters.
    static constexpr int k_noLimit = 0;
    static constexpr int k_fitWidth = -1;

    /// These hear the old and the new text, just before it changes.
    FListenerSet<FTextField&, std::wstring_view, std::wstring_view>& changeListeners() { return m_changeListeners; }
    FListenerSet<FTextField&, std::wstring_view>& enterListeners() { return m_enterListeners; }
    FListenerSet<FTextField&>& escapeListeners() { return m_escapeListeners; }

    /// The caret never lies past the end of the text.
    int getCaretPosition() const { return m_caret; }
    void setCaretPosition(int index);
    /// With none, every character that can be shown may be typed.
    void setAllowedCharacters(const std::wstring& characters);
    void setMaxLength(int limit);
    void setSelectionColor(FColor color);
    FColor getSelectionColor() const { return m_selectionColor; }

    void doSetText(FText text) override;
    bool onKeyDown(KeyCode key) override;
    bool onKeyRepeat(KeyCode key) override { return onKeyDown(key); }
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;
    void onCaptureLost() override { m_selecting = false; }
    void setFocused(bool focused) override;
    void draw(FRenderer& renderer) override;
    void load(FBankReader& reader) override;

private:
    int length() const { return static_cast<int>(textOf(getText()).size()); }
    void placeCaret(int index);
    bool isAllowed(KeyCode key) const;
    bool fits(const std::wstring& text) const;
    /// Replaces the characters from `first` up to `last`, unless that makes the text too long.
    bool replace(int first, int last, std::wstring_view with);
    void drawSelection(FRenderer& renderer) const;
    void fillInside(FRenderer& renderer, FColor color, const FRect& area) const;

    FListenerSet<FTextField&, std::wstring_view, std::wstring_view> m_changeListeners;
    FListenerSet<FTextField&, std::wstring_view> m_enterListeners;
    FListenerSet<FTextField&> m_escapeListeners;
    std::wstring m_allowedCharacters;
    FColor m_selectionColor = k_black;
    int m_maxLength = k_noLimit;
    int m_caret = 0;
    int m_anchor = 0; ///< The other end of the selection.
    bool m_caretShown = false;
    bool m_selecting = false;
};
