#include "game/menus/hub/LabelButtonList.h"

#include "bindings/Bank066Binding.h"

namespace {

constexpr std::array<std::wstring_view, 4> k_letterRows{L"ABCDEFG", L"HIJKLM", L"NOPQRST", L"UVWXYZ"};
constexpr int k_columns = 7;
constexpr int k_rows = k_letterRows.size() + 1;
constexpr int k_gap = 6;
constexpr ZoomingButton::Zoom k_hoverZoom{.factor = 1.15f, .growMs = 350, .shrinkMs = 350};

} // namespace

void LabelButtonList::build(const Bank066Binding& looks, FHandle<EntryField> field)
{
    m_field = std::move(field);
    m_field->setIgnoreInput(true);
    constexpr int margin = ZoomingButton::k_margin;
    const FSize pitch{(getWidth() - 2 * margin + k_gap) / k_columns, (getHeight() - 2 * margin + k_gap) / k_rows};
    const auto place = [&](int halfColumns, int row, int columns) {
        return FRect::at({margin + halfColumns * pitch.width / 2, margin + row * pitch.height},
                         {columns * pitch.width - k_gap, pitch.height - k_gap});
    };

    int row = 0;
    for (const std::wstring_view letters : k_letterRows) {
        int halfColumns = k_columns - static_cast<int>(letters.size());
        for (const wchar_t letter : letters) {
            addKey(letter, looks.m_letterKeySkin, place(halfColumns, row, 1)).setCaption(makeText({letter}));
            halfColumns += 2;
        }
        ++row;
    }
    addKey(k_keyBackspace, looks.m_wideKeySkin, place(1, row, 3)).setCaption(looks.m_deleteKeyCaption);
    addKey(' ', looks.m_wideKeySkin, place(7, row, 3)).setCaption(looks.m_spaceKeyCaption);
}

FButton& LabelButtonList::addKey(KeyCode code, const FHandle<FButtonSkin>& skin, const FRect& rect)
{
    m_keys[code] = makeChild<ZoomingButton>(skin, rect, k_hoverZoom, false);
    key(code).setClickListener([this, code] { onKeyClicked(code); });
    return key(code);
}

void LabelButtonList::onKeyClicked(KeyCode code)
{
    m_field->pressAtEnd(code);
}

void LabelButtonList::updateHover()
{
    if (!isVisible())
        return;
    for (const auto& [code, key] : m_keys)
        key->updateHover();
}

void LabelButtonList::update(FRenderer& renderer, int elapsedMs)
{
    updateHover();
    FWidgetContainer::update(renderer, elapsedMs);
}
