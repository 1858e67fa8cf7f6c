#include "game/widgets/MessagePopup.h"

#include "bindings/Bank068Binding.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/widgets/NinePatchPanel.h"

namespace {

constexpr int k_appearMs = 400;
constexpr float k_firstScale = 0.01f;
constexpr FColor k_orange = FColor::rgba(243, 103, 0);
/// How far the tail reaches into the body, to cover its edge.
constexpr int k_tailOverlap = 6;

} // namespace

MessagePopup::Anchor::Anchor(const FWidget& widget)
    : center(widget.mapToScreen(widget.getCenter())),
      width(std::abs(widget.mapToScreen({widget.getRight(), widget.getCenter().y}).x - center.x) * 2)
{
}

MessagePopup::MessagePopup(const Bank068Binding& screen, const FText& text, PopupSide side, const Anchor& anchor,
                           PopupInk ink)
    : m_appearSound(screen.m_popupSound), m_side(side)
{
    const FLabel& model = *screen.m_popupLabel;
    const auto label = makeHandle<FLabel>();
    label->setRect(model.getRect());
    label->setFont(model.getFont());
    label->setColor(ink == PopupInk::k_orange ? k_orange : k_black);
    label->centerText();
    label->enableWordWrap();
    label->enableAutoHeight();
    label->setText(getApplication().expandPlaceholders(text));

    // The model's position is the margin round the text.
    const FSize body{model.getWidth() + 2 * model.getLeft(),
                     std::max(label->getHeight() + 2 * model.getTop(), 2 * k_tipInset)};
    const bool tailIsLeft = side == PopupSide::k_rightHanging || side == PopupSide::k_rightRising;
    const auto tail = makeHandle<FImage>(screen.m_popupTails[tailIsLeft ? 0 : 1]);
    const int tailLength = tail->getWidth() - k_tailOverlap;
    place(side, anchor, {body.width + tailLength, body.height});

    const auto frame = makeChild<NinePatchPanel>(screen.m_popupSkin, FRect::at({tailIsLeft ? tailLength : 0, 0}, body));
    addChild(tail);
    addChild(label);
    label->setCenter(frame->getCenter());
    m_tipHeight = std::clamp(anchor.center.y - getTop(), k_tipInset, body.height - k_tipInset);
    tail->setPosition({tailIsLeft ? 0 : body.width - k_tailOverlap, m_tipHeight - tail->getHeight() / 2});
    setPivot({tailIsLeft ? 0 : getWidth(), m_tipHeight});

    m_zoom->setContainerTarget(this);
    m_fade->setTargets({frame, label});
    setIgnoreInput(true);
    setVisible(false);
}

void MessagePopup::place(PopupSide side, const Anchor& anchor, FSize size)
{
    const bool isRight = side == PopupSide::k_rightHanging || side == PopupSide::k_rightRising;
    const bool hangs = side == PopupSide::k_rightHanging || side == PopupSide::k_leftHanging;
    const int left = anchor.center.x + (isRight ? anchor.width / 2 : -anchor.width / 2 - size.width);
    const int top = anchor.center.y + (hangs ? -k_tipInset : k_tipInset - size.height);
    setRect(FRect::at({std::clamp(left, 0, k_screenSize.width - size.width),
                       std::max(std::min(top, k_screenSize.height - size.height), 0)},
                      size));
}

void MessagePopup::show(int delayMs)
{
    m_pending = true;
    m_delayTimer->after(delayMs, queued(&MessagePopup::appear));
    bringToFront();
}

void MessagePopup::hide()
{
    m_pending = false;
    m_delayTimer->stop();
    m_zoom->stop();
    m_fade->stop();
    setVisible(false);
}

void MessagePopup::appear()
{
    if (!m_pending)
        return;
    getApplication().sound().playSoundEffect(m_appearSound);
    setScale(k_firstScale);
    setVisible(true);
    m_zoom->zoom(k_firstScale, 1, {k_appearMs, EasingCurve::k_easeOut});
    m_fade->fade(0, 255, {k_appearMs});
}
