#include "game/widgets/NinePatchPanel.h"

NinePatchPanel::NinePatchPanel(const Skin& skin, const FRect& rect)
{
    buildImages(skin, rect);
}

void NinePatchPanel::buildImages(const Skin& skin, const FRect& rect)
{
    for (std::size_t part = 0; part < skin.size(); ++part)
        m_parts[part] = makeChild<FImage>(skin[part]);
    m_cornerSize = m_parts[0]->getSize();
    setFrameRect(rect);
}

void NinePatchPanel::setFrameRect(const FRect& rect)
{
    setRect(rect);
}

void NinePatchPanel::onResized()
{
    FWidgetContainer::onResized();
    // In a frame that is too small for them, the corners shrink.
    const auto cuts = [](int corner, int length) {
        corner = std::min(corner, length / 2);
        return std::array{0, corner, length - corner, length};
    };
    const auto xs = cuts(m_cornerSize.width, getWidth());
    const auto ys = cuts(m_cornerSize.height, getHeight());
    for (std::size_t part = 0; part < m_parts.size(); ++part) {
        const std::size_t column = part % 3;
        const std::size_t row = part / 3;
        m_parts[part]->doSetRect({xs[column], ys[row], xs[column + 1], ys[row + 1]});
    }
}

void NinePatchPanel::doSetAlpha(int alpha)
{
    doSetColor(getColor().withAlpha(alpha));
}

void NinePatchPanel::doSetColor(FColor color)
{
    FWidgetContainer::doSetColor(color);
    for (const auto& part : m_parts)
        part->doSetColor(color);
}
