#include "game/widgets/ImageButton.h"

ImageButton::ImageButton(FHandle<FButton> button, FHandle<FImage> image, const Pictures& pictures)
    : m_button(std::move(button)),
      m_image(std::move(image)),
      m_pictures{pictures.normal, pictures.pressed, pictures.hover, pictures.disabled}
{
    setRect(m_button->getRect());
    addChild(m_button);
    addChild(m_image);
    m_button->setPosition({});
    m_button->setVisible(true);
    m_button->setEnabled(true);
    m_image->setImage(pictures.normal);
    m_image->setCenter({getWidth() / 2, getHeight() / 2});
    m_image->setVisible(true);
    m_image->setIgnoreInput(true);
}

void ImageButton::update(FRenderer& renderer, int elapsedMs)
{
    FWidgetContainer::update(renderer, elapsedMs);
    if (const auto& picture = m_pictures[m_button->getState()]; picture != m_image->getImage())
        m_image->setImage(picture);
}
