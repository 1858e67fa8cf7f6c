#include "game/menus/hub/ZoomingButton.h"

ZoomingButton::ZoomingButton(FHandle<FButtonSkin> skin, const FRect& rect, Zoom zoom, bool ownHover)
    : m_zoom(zoom), m_ownHover(ownHover)
{
    setRect({rect.left - k_margin, rect.top - k_margin, rect.right + k_margin, rect.bottom + k_margin});
    m_button->setRect(FRect::at({k_margin, k_margin}, rect.size()));
    m_button->setSkin(std::move(skin));
    m_button->setImageAlignment(ImageAlignment::k_center);
    m_button->caption().centerText();
    setPivot(m_button->getCenter());
    m_hoverZoom->setContainerTarget(*this);
}

void ZoomingButton::updateHover()
{
    const FButtonSkin::State state = m_button->getState();
    const bool hovered = state == FButtonSkin::k_hover || state == FButtonSkin::k_pressed;
    if (std::exchange(m_hovered, hovered) != hovered) {
        m_hoverZoom->zoom(getOwnScale().x, hovered ? m_zoom.factor : 1, {hovered ? m_zoom.growMs : m_zoom.shrinkMs});
        if (hovered)
            bringToFront();
    }
}

void ZoomingButton::resetHover()
{
    m_hoverZoom->stop();
    setScale(1);
    m_hovered = false;
}

void ZoomingButton::update(FRenderer& renderer, int elapsedMs)
{
    if (m_ownHover)
        updateHover();
    FWidgetContainer::update(renderer, elapsedMs);
}
