#include "framework/ui/widgets/FTextField.h"

#include "framework/graphics/FRenderer.h"
#include "framework/ui/screen/FBankReader.h"

namespace {

constexpr int k_caretWidth = 2;
/// What a text that must fit the field leaves free.
constexpr int k_spareWidth = 15;

} // namespace

void FTextField::setCaretPosition(int index)
{
    callOnOwnerThread([=, this] { placeCaret(index); });
}

void FTextField::setAllowedCharacters(const std::wstring& characters)
{
    callOnOwnerThread([=, this] { m_allowedCharacters = characters; });
}

void FTextField::setMaxLength(int limit)
{
    callOnOwnerThread([=, this] { m_maxLength = limit; });
}

void FTextField::setSelectionColor(FColor color)
{
    callOnOwnerThread([=, this] { m_selectionColor = color; });
}

void FTextField::placeCaret(int index)
{
    m_caret = m_anchor = std::clamp(index, 0, length());
}

void FTextField::doSetText(FText text)
{
    if (const FText old = getText(); textOf(old) != textOf(text))
        m_changeListeners.notifyListeners(*this, textOf(old), textOf(text));
    FLabel::doSetText(std::move(text));
    m_caret = std::min(m_caret, length());
    m_anchor = std::min(m_anchor, length());
}

bool FTextField::onKeyDown(KeyCode key)
{
    const int first = std::min({m_caret, m_anchor, length()});
    const int last = std::min(std::max(m_caret, m_anchor), length());
    const bool hasSelection = first != last;

    switch (key) {
    case k_keyEscape: m_escapeListeners.notifyListeners(*this); return false;
    case k_keyEnter: m_enterListeners.notifyListeners(*this, std::wstring(textOf(getText()))); return false;
    case k_keyLeft: placeCaret(m_caret - 1); return false;
    case k_keyRight: placeCaret(m_caret + 1); return false;
    case k_keyBackspace: return replace(hasSelection ? first : std::max(first - 1, 0), last, {});
    case k_keyDelete: return replace(first, hasSelection ? last : std::min(last + 1, length()), {});
    default: return isAllowed(key) && replace(first, last, std::wstring(1, key));
    }
}

bool FTextField::isAllowed(KeyCode key) const
{
    // A backslash would start an escape, and a bad escape ends the program.
    if (!isCharacter(key) || key < ' ' || key == '\\')
        return false;
    return m_allowedCharacters.empty() || m_allowedCharacters.find(key) != std::wstring::npos;
}

bool FTextField::fits(const std::wstring& text) const
{
    if (m_maxLength == k_fitWidth)
        return !getFont() || getFont()->measureText(text).width <= getWidth() - k_spareWidth;
    return m_maxLength == k_noLimit || std::ssize(text) <= m_maxLength;
}

bool FTextField::replace(int first, int last, std::wstring_view with)
{
    std::wstring text(textOf(getText()));
    text.replace(first, last - first, with);
    if (!with.empty() && !fits(text))
        return false;
    doSetText(makeText(std::move(text)));
    placeCaret(first + static_cast<int>(with.size()));
    return true;
}

void FTextField::onPointerDown(const FPointerEvent& event)
{
    FLabel::onPointerDown(event);
    takeFocus();
    if (const auto index = hitTestCharacter(event.position, Hit::k_nearestBoundary)) {
        placeCaret(*index);
        m_selecting = true;
        capturePointer(event.pointer);
    }
}

void FTextField::onPointerMove(const FPointerEvent& event)
{
    if (m_selecting)
        m_caret = hitTestCharacter(event.position, Hit::k_nearestBoundary).value_or(m_caret);
}

void FTextField::onPointerUp(const FPointerEvent& event)
{
    m_selecting = false;
    releasePointer(event.pointer);
}

void FTextField::setFocused(bool focused)
{
    if (focused && !getText())
        doSetText(makeText({}));
    m_caretShown = focused;
}

void FTextField::draw(FRenderer& renderer)
{
    if (m_caret != m_anchor && getFont())
        drawSelection(renderer);
    FLabel::draw(renderer);
    if (m_caretShown && getFont())
        fillInside(renderer, getColor(),
                   FRect::at(characterPosition(m_caret), {k_caretWidth, getFont()->getLineHeight()}));
}

void FTextField::fillInside(FRenderer& renderer, FColor color, const FRect& area) const
{
    // The text is clipped to the field; past its edge, a caret or a selection would hang in the air.
    if (const FRect inside = area.intersected(getRect()); !inside.isEmpty())
        renderer.fillRect(color, inside);
}

void FTextField::drawSelection(FRenderer& renderer) const
{
    const FPoint from = characterPosition(std::min(m_caret, m_anchor));
    const FPoint to = characterPosition(std::max(m_caret, m_anchor));
    const int height = getFont()->getLineHeight();
    if (from.y == to.y)
        return fillInside(renderer, m_selectionColor, {from.x, from.y, to.x, to.y + height});

    fillInside(renderer, m_selectionColor, {from.x, from.y, getRight(), from.y + height});
    if (to.y > from.y + height)
        fillInside(renderer, m_selectionColor, {getLeft(), from.y + height, getRight(), to.y});
    fillInside(renderer, m_selectionColor, {getLeft(), to.y, to.x, to.y + height});
}

void FTextField::load(FBankReader& reader)
{
    FLabel::load(reader);
    m_selectionColor = reader.readColor();
    reader.readLinks(*this, {k_keyShiftTab, k_keyTab});
}
