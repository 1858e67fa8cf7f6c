#include "game/widgets/DigitDisplay.h"

#include "bindings/Bank011Binding.h"
#include "bindings/Bank061Binding.h"
#include "framework/media/FAssetProxy.h"
#include "framework/media/FCursor.h"
#include "game/app/VLVOOnlineUserInterface.h"

namespace {

constexpr int k_base = 10;
constexpr int k_blinkMs = 1400;
constexpr int k_blinkDimmest = 90;

bool isOnUpperHalf(const FWidget& slot, const FPointerEvent& event)
{
    return event.position.y < slot.getCenter().y;
}

} // namespace

DigitDisplay::DigitDisplay(const Bank011Binding& bank, const std::vector<FRect>& slots, const Look& look)
    : m_clickSound(bank.m_dialSound)
{
    const Bank061Binding cursors;
    m_upCursor = FCursor::createFromImage(cursors.m_upCursor);
    m_downCursor = FCursor::createFromImage(cursors.m_downCursor);

    FRect area = slots.at(0);
    for (const FRect& slot : slots)
        area = area.united(slot);
    setRect(area);
    // The listeners refer to the wheels, so these must not move.
    m_wheels.reserve(slots.size());
    for (const FRect& slot : slots)
        addWheel(slot.movedBy(-area.topLeft()), look.digits ? look : Look{bank.m_dialDigits, bank.m_litDialDigits});
}

void DigitDisplay::addWheel(const FRect& slot, const Look& look)
{
    Wheel& wheel = m_wheels.emplace_back();
    wheel.frames = makeHandle<FAssetProxy>(look.digits);
    wheel.litFrames = makeHandle<FAssetProxy>(look.litDigits);
    show(wheel, 0);

    wheel.image = makeChild<FImage>(wheel.frames);
    wheel.image->setRect(slot);
    wheel.image->setAlphaThreshold(0);
    wheel.image->setPointerDownListener([&](FWidget&, const FPointerEvent& event) { onDigitPressed(wheel, event); });
    wheel.image->setPointerMoveListener([&](FWidget&, const FPointerEvent& event) { onDigitMove(wheel, event); });
    wheel.image->setPointerLeaveListener([this](FWidget&, const FPointerEvent&) {
        if (m_hovered)
            highlight(nullptr);
    });

    wheel.litImage = makeChild<FImage>(wheel.litFrames);
    wheel.litImage->setRect(slot);
    wheel.litImage->setIgnoreInput(true);
    wheel.litImage->setVisible(false);
    wheel.blink = makeEffect<FFlashEffect>(wheel.litImage);
}

int DigitDisplay::getValue() const
{
    int value = 0;
    for (const Wheel& wheel : m_wheels)
        value = value * k_base + wheel.digit;
    return value;
}

void DigitDisplay::setValue(int value)
{
    value = std::max(value, 0);
    for (auto wheel = m_wheels.rbegin(); wheel != m_wheels.rend(); ++wheel, value /= k_base)
        show(*wheel, value % k_base);
}

void DigitDisplay::setEnabled(bool enabled)
{
    m_enabled = enabled;
    highlight(nullptr);
}

void DigitDisplay::show(Wheel& wheel, int digit)
{
    wheel.digit = digit;
    wheel.frames->startOnOwnerThread(digit, {.keep = true});
    wheel.litFrames->startOnOwnerThread(digit, {.keep = true});
}

void DigitDisplay::onDigitPressed(Wheel& wheel, const FPointerEvent& event)
{
    // A pause behind a menu keeps the pointer away with its veil; the only pause a press reaches is the one in which
    // the hints replay, and the press that ends it is meant for the digit too.
    if (!m_enabled)
        return;
    getApplication().sound().playSoundEffect(m_clickSound);
    show(wheel, (wheel.digit + (isOnUpperHalf(*wheel.image, event) ? 1 : k_base - 1)) % k_base);
    m_onChange(getValue());
}

void DigitDisplay::onDigitMove(Wheel& wheel, const FPointerEvent& event)
{
    if (!m_enabled)
        return;
    if (m_hovered != &wheel)
        highlight(&wheel);
    const FHandle<FCursor>& cursor = isOnUpperHalf(*wheel.image, event) ? m_upCursor : m_downCursor;
    if (std::exchange(m_shownCursor, cursor.get()) != cursor.get())
        getApplication().showCursor(event.pointer, cursor);
}

/// One digit steady, or all blinking.
void DigitDisplay::highlight(const Wheel* hovered)
{
    m_hovered = hovered;
    if (std::exchange(m_shownCursor, nullptr))
        showCursor(0);
    for (const Wheel& wheel : m_wheels) {
        if (m_enabled && !hovered) {
            wheel.blink->flash(k_blinkDimmest, {.periodMs = k_blinkMs});
        } else {
            wheel.blink->finish();
            wheel.litImage->setVisible(&wheel == hovered);
        }
    }
}
