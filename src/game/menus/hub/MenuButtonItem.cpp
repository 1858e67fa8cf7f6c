#include "game/menus/hub/MenuButtonItem.h"

#include "bindings/Bank066Binding.h"

namespace {

constexpr ZoomingButton::Zoom k_hoverZoom{.factor = 1.05f, .growMs = 100, .shrinkMs = 350};
constexpr float k_appearPeak = 1.04f;
constexpr int k_frameWidth = 3;

} // namespace

MenuButtonItem::MenuButtonItem(const Bank066Binding& looks, const FRect& rect)
    : ZoomingButton(looks.m_cellSkin, rect, k_hoverZoom, false),
      m_plate(addImage(0)),
      m_icon(addImage(k_frameWidth)),
      m_captionBand(addImage(0)),
      m_takenMark(addImage(0))
{
    m_captionBand->setImage(looks.m_nameBand);
    m_takenMark->setImage(looks.m_takenMark);
    // As wide as the band inside the frame: the longest name the keyboard allows takes all of it.
    const FRect face = button().getRect();
    m_caption->setRect(
        {face.left + k_frameWidth, face.bottom - face.height() / 4, face.right - k_frameWidth, face.bottom - 4});
    m_caption->setIgnoreInput(true);
    addChild(m_caption);
    button().bringToFront();
    m_appearZoom->setFactors(1, k_appearPeak);
    m_appearTimer->setCompletionListener(makeDelegate(*this, &MenuButtonItem::appear));
    hide();
}

FHandle<FImage> MenuButtonItem::addImage(int inset)
{
    const FRect face = button().getRect();
    auto image = makeChild<FImage>();
    image->setRect({face.left + inset, face.top + inset, face.right - inset, face.bottom - inset});
    image->setIgnoreInput(true);
    return image;
}

void MenuButtonItem::setPlate(FHandle<FPixmap> plate)
{
    m_plate->setImage(std::move(plate));
}

void MenuButtonItem::setPicture(FHandle<FPixmap> picture)
{
    m_icon->setImage(std::move(picture));
}

void MenuButtonItem::setClickDelegate(FCallback onClick)
{
    button().setClickListener(std::move(onClick));
}

void MenuButtonItem::show(FHandle<FPixmap> picture, int delayMs)
{
    hide();
    setPicture(std::move(picture));
    m_captionBand->setVisible(false);
    m_caption->setVisible(false);
    setState(k_free);
    m_appearTimer->setPeriod(delayMs);
}

void MenuButtonItem::showEmpty(FHandle<FPixmap> seat, int delayMs)
{
    hide();
    m_icon->setImage(nullptr);
    m_plate->setImage(std::move(seat));
    m_captionBand->setVisible(false);
    m_caption->setVisible(false);
    m_takenMark->setVisible(false);
    button().setEnabled(false);
    button().setVisible(false);
    m_appearTimer->setPeriod(delayMs);
}

void MenuButtonItem::hide()
{
    resetHover();
    setVisible(false);
}

void MenuButtonItem::resetHover()
{
    m_appearTimer->stop();
    m_appearZoom->stop();
    ZoomingButton::resetHover();
}

void MenuButtonItem::setState(State state)
{
    button().setEnabled(state == k_free);
    button().setVisible(state != k_taken);
    m_takenMark->setVisible(state == k_taken);
}

void MenuButtonItem::setCaption(const FLabel& model, std::wstring text)
{
    m_caption->setFont(model.getFont());
    m_caption->setColor(model.getTextColor());
    m_caption->centerText();
    m_caption->setText(std::move(text));
    m_caption->setVisible(true);
    m_captionBand->setVisible(true);
    m_takenMark->bringToFront();
    button().bringToFront();
}

void MenuButtonItem::appear()
{
    setVisible(true);
    m_appearZoom->start();
}
