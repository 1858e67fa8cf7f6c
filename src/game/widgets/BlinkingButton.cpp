#include "game/widgets/BlinkingButton.h"

#include "game/app/VLVOOnlineUserInterface.h"

#include <utility>

namespace {

constexpr int k_minimumAlpha = 64;
constexpr int k_periodMs = 1000;
/// Larger than any set.
constexpr FRect k_sheet{-4000, -4000, 4000, 4000};

} // namespace

/// The part that takes the pointer. Its hand shows only while the button is on, for a click does nothing visible
/// while it is off.
class BlinkingButton::Hotspot final : public FButton {
public:
    explicit Hotspot(const BlinkingButton& owner) : m_owner(owner) {}

    /// For a pointer that rests on it while the button is turned on or off.
    void renewCursor(int pointer) const { showCursor(pointer); }

protected:
    FHandle<FCursor> cursorFor(int pointer) const override
    {
        return m_owner.m_enabled ? FButton::cursorFor(pointer) : nullptr;
    }

private:
    const BlinkingButton& m_owner;
};

BlinkingButton::BlinkingButton(const FHandle<FPixmap>& picture, FHandle<FSample> hoverSound)
    : m_image(picture ? makeChild<FImage>(picture) : makeChild<FImage>()),
      m_button(makeChild<Hotspot>(*this)),
      m_hoverSound(std::move(hoverSound))
{
    setRect(k_sheet);
    setContentOffset(k_sheet.topLeft());
    m_image->setIgnoreInput(true);
    m_companion->setIgnoreInput(true);
    m_button->setIgnoreInput(true);
    putOut();
}

void BlinkingButton::formGroup(std::span<const FHandle<BlinkingButton>> members)
{
    for (const auto& member : members)
        member->m_group.assign(members.begin(), members.end());
}

void BlinkingButton::copyPlacement(FImage& model)
{
    m_image->setImage(model.getImage());
    m_image->setRect(model.getRect());
    moveBehind(model);
}

void BlinkingButton::joinGroup(FWidget& leader, bool forward)
{
    m_image->setCenter(leader.getCenter());
    moveBehind(leader);
    if (forward)
        followHoverOf(leader);
}

void BlinkingButton::moveBehind(FWidget& sibling)
{
    if (getParent() != sibling.getParent())
        reparent(sibling.getParent());
    placeBehind(sibling);
}

void BlinkingButton::followHoverOf(FWidget& host)
{
    m_button->setIgnoreInput(&host != m_button.get());
    const auto whileVisible = [this](void (BlinkingButton::*handler)()) {
        return PointerListener(
            [this, handler](FWidget& source, const FPointerEvent&) {
                if (m_enabled && source.isVisible())
                    (this->*handler)();
            },
            lifeWatch());
    };
    host.setPointerMoveListener(whileVisible(&BlinkingButton::onHover));
    host.setPointerLeaveListener(whileVisible(&BlinkingButton::onLeave));
}

void BlinkingButton::setCompanion(const FImage& model)
{
    m_companion->setImage(model.getImage());
    m_companion->setRect(model.getRect());
    m_companion->setVisible(false);
    m_hasCompanion = true;
}

void BlinkingButton::setHitRect(const FRect& rect)
{
    placeButton(m_hitRect = rect);
    followHoverOf(*m_button);
}

void BlinkingButton::setBlinking(bool enabled)
{
    const bool changed = std::exchange(m_enabled, enabled) != enabled;
    putOut();
    startBlinking();
    // The button is the only part that takes the pointer.
    for (int pointer = 0; changed && pointer < k_pointerCount; ++pointer)
        if (hasHoveredChild(pointer))
            static_cast<const Hotspot&>(*m_button).renewCursor(pointer);
}

void BlinkingButton::startBlinking()
{
    if (!m_enabled)
        return;
    putOut();
    m_waiting = true;
    if (m_style.hiddenWhileWaiting)
        return;
    m_image->setVisible(true);
    m_flash->flash(k_minimumAlpha, {.periodMs = k_periodMs});
}

void BlinkingButton::stopBlinking()
{
    if (m_enabled)
        holdStill();
}

void BlinkingButton::holdStill()
{
    putOut();
    if (m_style.frontWhenStopped)
        bringToFront();
    m_image->setAlpha(255);
    (m_hasCompanion ? m_companion : m_image)->setVisible(!m_style.hiddenWhenStopped);
}

void BlinkingButton::putOut()
{
    m_waiting = false;
    m_flash->stop();
    m_image->setVisible(false);
    m_companion->setVisible(false);
}

void BlinkingButton::setHighlightRect(const FRect& rect)
{
    m_savedRect = m_buttonRect;
    m_highlightRect = rect;
}

void BlinkingButton::placeButton(const FRect& rect)
{
    m_buttonRect = rect;
    m_button->setRect(rect);
}

void BlinkingButton::onHover()
{
    if (!m_waiting)
        return;
    if (m_hoverSound)
        getApplication().sound().playSoundEffect(m_hoverSound);
    for (const auto& member : m_group)
        if (member)
            member->putOut();
    if (m_highlightRect)
        placeButton(*m_highlightRect);
    holdStill();
    m_onHover();
}

void BlinkingButton::onLeave()
{
    if (m_highlightRect)
        placeButton(m_savedRect);
    for (const auto& member : m_group)
        if (member)
            member->startBlinking();
}
