#include "framework/ui/widgets/FButton.h"

#include "framework/graphics/FRenderer.h"
#include "framework/ui/FInputModule.h"
#include "framework/ui/screen/FBankReader.h"
#include "framework/ui/screen/FScreen.h"

void FButton::setClickListener(const FCallback& listener)
{
    m_onClick = {[listener](FButton&) { listener(); }, listener.target()};
}

void FButton::setSkin(FHandle<FButtonSkin> skin)
{
    callOnOwnerThread([this, skin = std::move(skin)] { m_skin.reset(skin); });
}

void FButton::setImageAlignment(ImageAlignment alignment, float scale)
{
    callOnOwnerThread([=, this] {
        m_imageAlignment = alignment;
        m_imageScale = scale;
    });
}

void FButton::setImageOffset(FPoint offset)
{
    callOnOwnerThread([=, this] { m_imageOffset = offset; });
}

void FButton::setCaptionRect(const FRect& rect)
{
    callOnOwnerThread([=, this] {
        m_captionKeepsRect = true;
        m_caption.setRect(rect);
    });
}

void FButton::setEnabled(bool enabled)
{
    callOnOwnerThread([=, this] {
        if (std::exchange(m_enabled, enabled) && !enabled) {
            m_pressSpoiled = true;
            m_hover = m_latched = false;
        }
    });
}

void FButton::setLatched(bool latched)
{
    callOnOwnerThread([=, this] { m_latched = latched; });
}

void FButton::setToggleMode(bool toggles)
{
    callOnOwnerThread([=, this] { m_toggleMode = toggles; });
}

void FButton::setIgnorePressesWhileLatched(bool ignore)
{
    callOnOwnerThread([=, this] { m_ignorePressesWhileLatched = ignore; });
}

void FButton::setTakesEveryPress(bool takes)
{
    callOnOwnerThread([=, this] { m_takesEveryPress = takes; });
}

FButtonSkin::State FButton::getState() const
{
    if (!m_enabled)
        return FButtonSkin::k_disabled;
    if (m_latched || (m_pressed && m_hover))
        return FButtonSkin::k_pressed;
    return m_hover ? FButtonSkin::k_hover : FButtonSkin::k_normal;
}

void FButton::setThreadSafe()
{
    FWidget::setThreadSafe();
    m_caption.setThreadSafe();
}

void FButton::clearThreadSafe()
{
    m_caption.clearThreadSafe();
    FWidget::clearThreadSafe();
}

void FButton::doSetVisible(bool visible)
{
    noteShownChange(visible);
    m_skin.setShown(visible);
    FWidget::doSetVisible(visible);
}

FHandle<FCursor> FButton::cursorFor(int pointer) const
{
    return m_enabled ? FWidget::cursorFor(pointer) : nullptr;
}

bool FButton::hitTest(FPoint point) const
{
    if (!FWidget::hitTest(point))
        return false;
    const FRect offsets = m_skin ? m_skin->getHitOffsets(getSize()) : FRect();
    return FRect{getLeft() + offsets.left, getTop() + offsets.top, getRight() + offsets.right,
                 getBottom() + offsets.bottom}
        .contains(point);
}

void FButton::onPointerDown(const FPointerEvent& event)
{
    if (!m_enabled)
        return;
    if (event.isPrimary())
        takeFocus();
    if (m_latched && m_ignorePressesWhileLatched)
        return;

    FWidget::onPointerDown(event);
    if (event.isPrimary()) {
        playStateSound(FButtonSkin::k_pressed);
        m_pressed = true;
        m_pressSpoiled = !m_enabled;
        capturePointer(event.pointer);
    }
}

void FButton::onPointerMove(const FPointerEvent& event)
{
    if (!m_enabled)
        return;
    FWidget::onPointerMove(event);
    if (m_pressed)
        m_hover = getRect().contains(event.position);
    else if (!std::exchange(m_hover, true)) {
        playStateSound(FButtonSkin::k_hover);
        auto* input = findService<FInputModule>();
        if (const int feedback = m_skin ? m_skin->state(FButtonSkin::k_hover).feedback : 0; input && feedback > 0)
            input->pointerFeedback(event.pointer, feedback);
    }
}

void FButton::onPointerUp(const FPointerEvent& event)
{
    if (!m_pressed) {
        // A second pointer that pressed the button too holds it still, after the first has ended the press.
        if (event.isPrimary())
            releasePointer(event.pointer);
        return;
    }
    if (!m_pressSpoiled)
        FWidget::onPointerUp(event);
    if (!event.isPrimary())
        return;

    m_pressed = false;
    // Put away while it was held, with its page or on its own, the button is no longer there to be clicked.
    const FScreen* screen = getRoot();
    m_hover = m_enabled && getRect().contains(event.position) && screen && isShownWithin(*screen);
    releasePointer(event.pointer);
    if (m_hover && !m_pressSpoiled) {
        playStateSound(FButtonSkin::k_normal);
        m_latched = m_toggleMode && !m_latched;
        m_onClick(*this);
    }
}

void FButton::onPointerLeave(int pointer)
{
    FWidget::onPointerLeave(pointer);
    m_hover = false;
}

void FButton::playStateSound(FButtonSkin::State state)
{
    if (m_skin && m_skin->state(state).sound)
        playSound(m_skin->state(state).sound);
}

void FButton::draw(FRenderer& renderer)
{
    drawUnderlay(renderer);
    if (!m_skin)
        return;
    const FButtonSkin::StateRecord& look = m_skin->state(getState());
    if (look.image)
        drawImage(renderer, look);
    if (look.font && m_caption.getText())
        drawCaption(renderer, look);
}

void FButton::drawImage(FRenderer& renderer, const FButtonSkin::StateRecord& look) const
{
    const FRect area = getRect().movedBy(m_imageOffset);
    if (m_imageAlignment == ImageAlignment::k_stretched) {
        if (look.shadowOffset != FPoint())
            renderer.drawImageIn(look.image, area.movedBy(look.shadowOffset), k_black);
        return renderer.drawImageIn(look.image, area, look.imageColor);
    }

    const auto scaled = [this](int length) { return static_cast<int>(static_cast<float>(length) * m_imageScale); };
    const FSize size{scaled(look.image->getSize().width), scaled(look.image->getSize().height)};
    // Column and row are 0, 1 or 2: so many halves of the spare room lie before the image.
    const int cell = static_cast<int>(m_imageAlignment);
    const FPoint inset{(area.width() - size.width) * (cell % 3) / 2, (area.height() - size.height) * (cell / 3) / 2};
    renderer.drawImageIn(look.image, FRect::at(area.topLeft() + inset, size), look.imageColor);
}

void FButton::drawCaption(FRenderer& renderer, const FButtonSkin::StateRecord& look)
{
    m_caption.setShadowOffset(look.textShadowOffset);
    m_caption.setColor(look.textColor);
    if (!m_captionKeepsRect)
        m_caption.setRect(getRect());
    m_caption.setFont(look.font);
    m_caption.draw(renderer);
}

void FButton::load(FBankReader& reader)
{
    FWidget::load(reader);
    setSkin(reader.readAsset<FButtonSkin>());
    setCaption(reader.readText());
    m_imageAlignment = ImageAlignment{reader.readUChar()};
    FDebug::checkFile(m_imageAlignment <= ImageAlignment::k_stretched, "Unknown image alignment");
    m_imageScale = static_cast<float>(reader.readFixed());
    m_caption.loadPlacement(reader);
    m_enabled = reader.readFlag();
    reader.readLinks(*this, {k_keyUp, k_keyDown, k_keyLeft, k_keyRight, k_keyShiftTab, k_keyTab});
}
