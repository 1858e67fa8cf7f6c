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

DigitDisplay::DigitDisplay(const Bank011Binding& bank, const std::vector<FRect>& slots)
    : DigitDisplay(bank, slots, Look{})
{
}

DigitDisplay::DigitDisplay(const Bank011Binding& bank, const std::vector<FRect>& slots, const Look& look)
    : DigitDisplay(bank, filling(slots), look, std::nullopt)
{
}

DigitDisplay::DigitDisplay(const Bank011Binding& bank, const std::vector<FRect>& slots, const Look& look,
                           const Placement& placement)
    : DigitDisplay(bank, placed(slots, placement), look, placement.frame)
{
}

std::vector<DigitDisplay::WheelPlace> DigitDisplay::filling(const std::vector<FRect>& slots)
{
    std::vector<WheelPlace> places;
    for (const FRect& slot : slots)
        places.push_back({slot, slot, slot});
    return places;
}

std::vector<DigitDisplay::WheelPlace> DigitDisplay::placed(const std::vector<FRect>& slots, const Placement& placement)
{
    std::vector<WheelPlace> places;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const FRect& digit = placement.digits.at(index);
        places.push_back({slots[index], digit, FRect::around(digit.center(), placement.litDigitSize)});
    }
    return places;
}

DigitDisplay::DigitDisplay(const Bank011Binding& bank, const std::vector<WheelPlace>& places, const Look& given,
                           std::optional<FRect> frame)
    : m_clickSound(bank.m_dialSound)
{
    const Bank061Binding cursors;
    m_upCursor = FCursor::createFromImage(cursors.m_upCursor);
    m_downCursor = FCursor::createFromImage(cursors.m_downCursor);

    Look look = given;
    if (!look.digits) {
        look.digits = bank.m_dialDigits;
        look.litDigits = bank.m_litDialDigits;
    }
    if (look.frame && !frame) {
        const WheelPlace& place = places.at(0);
        const FPoint first = place.slot.center();
        const FPoint last = places.back().slot.center();
        frame = look.frameAtOwnSize
                    ? FRect::around({(first.x + last.x) / 2, (first.y + last.y) / 2}, look.frame->getSize())
                    : place.slot.united(place.digit).united(place.litDigit);
    }

    FRect area = places.at(0).slot;
    for (const WheelPlace& place : places)
        area = area.united(place.slot).united(place.digit).united(place.litDigit);
    if (look.frame)
        area = area.united(*frame);
    setRect(area);
    // The listeners refer to the wheels, so these must not move.
    m_wheels.reserve(places.size());
    const FPoint origin = -area.topLeft();
    for (const WheelPlace& place : places)
        addWheel({place.slot.movedBy(origin), place.digit.movedBy(origin), place.litDigit.movedBy(origin)}, look);

    if (look.frame) {
        m_frame = makeChild<FImage>(look.frame);
        m_frame->setRect(frame->movedBy(origin));
        m_frame->setIgnoreInput(true);
        m_frame->setVisible(false);
        m_frameBlink = makeEffect<FFlashEffect>(m_frame);
    }
}

void DigitDisplay::addWheel(const WheelPlace& place, const Look& look)
{
    Wheel& wheel = m_wheels.emplace_back();
    wheel.frames = makeHandle<FAssetProxy>(look.digits);
    wheel.litFrames = makeHandle<FAssetProxy>(look.litDigits);
    show(wheel, 0);

    wheel.image = makeChild<FImage>(wheel.frames);
    wheel.image->setRect(place.digit);
    wheel.image->setIgnoreInput(true);

    wheel.litImage = makeChild<FImage>(wheel.litFrames);
    wheel.litImage->setRect(place.litDigit);
    wheel.litImage->setIgnoreInput(true);
    wheel.litImage->setVisible(false);
    wheel.blink = makeEffect<FFlashEffect>(wheel.litImage);

    wheel.pad = makeChild<FImage>();
    wheel.pad->setRect(place.slot);
    wheel.pad->setAlphaThreshold(0);
    wheel.pad->setPointerDownListener([&](FWidget&, const FPointerEvent& event) { onDigitPressed(wheel, event); });
    wheel.pad->setPointerMoveListener([&](FWidget&, const FPointerEvent& event) { onDigitMove(wheel, event); });
    wheel.pad->setPointerLeaveListener([this](FWidget&, const FPointerEvent&) {
        if (m_hovered)
            highlight(nullptr);
    });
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
    show(wheel, (wheel.digit + (isOnUpperHalf(*wheel.pad, event) ? 1 : k_base - 1)) % k_base);
    m_onChange(getValue());
}

void DigitDisplay::onDigitMove(Wheel& wheel, const FPointerEvent& event)
{
    if (!m_enabled)
        return;
    if (m_hovered != &wheel)
        highlight(&wheel);
    const FHandle<FCursor>& cursor = isOnUpperHalf(*wheel.pad, event) ? m_upCursor : m_downCursor;
    if (std::exchange(m_shownCursor, cursor.get()) != cursor.get())
        getApplication().showCursor(event.pointer, cursor);
}

/// One digit steady, or waiting: the frame blinks round the digits, and without a frame the lit digits blink.
void DigitDisplay::highlight(const Wheel* hovered)
{
    m_hovered = hovered;
    if (std::exchange(m_shownCursor, nullptr))
        showCursor(0);
    const bool isWaiting = m_enabled && !hovered;
    for (const Wheel& wheel : m_wheels) {
        if (isWaiting && !m_frame) {
            wheel.blink->flash(k_blinkDimmest, {.periodMs = k_blinkMs});
        } else {
            wheel.blink->finish();
            wheel.litImage->setVisible(&wheel == hovered);
        }
    }
    if (!m_frame)
        return;
    if (isWaiting) {
        m_frameBlink->flash(k_blinkDimmest, {.periodMs = k_blinkMs});
    } else {
        m_frameBlink->finish();
        m_frame->setVisible(false);
    }
}
