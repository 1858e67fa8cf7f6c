#pragma once

#include "game/menus/hub/EntryField.h"
#include "game/menus/hub/ZoomingButton.h"

class Bank066Binding;

/// The on-screen keyboard: the letters A to Z, a delete key and a space bar. A key does to the field what the same
/// key of a real keyboard would with the caret at the end: it adds to the text or takes its last letter away. The
/// pointer goes through the field, so only the real keyboard moves the caret.
class LabelButtonList final : public FWidgetContainer {
public:
    /// The keys share the list's rectangle among them.
    void build(const Bank066Binding& looks, FHandle<EntryField> field);

    /// A capital, a space or `k_keyBackspace`.
    FButton& key(KeyCode code) const { return m_keys.at(code)->button(); }

    /// The keys grow under the pointer, while the keyboard is seen.
    void updateHover();

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    FButton& addKey(KeyCode code, const FHandle<FButtonSkin>& skin, const FRect& rect);
    void onKeyClicked(KeyCode code);

    FHandle<EntryField> m_field;
    std::map<KeyCode, FHandle<ZoomingButton>> m_keys;
};
