#include "game/widgets/ScrollingTextList.h"

void ScrollingTextList::addLine(int styleIndex, FText text, LineAlign align, int dx)
{
    FDebug::check(styleIndex >= 0 && styleIndex < std::ssize(m_styles), "No such line style");
    const FLabel& style = *m_styles[styleIndex];
    const auto line = makeChild<FLabel>();
    line->enableAutoHeight();
    line->enableWordWrap();
    line->setWidth(style.getWidth());
    line->setColor(style.getTextColor());
    line->setHorizontalAlignment(style.getHorizontalAlignment());
    line->setVerticalAlignment(style.getVerticalAlignment());
    line->setTextOffset(style.getTextOffset());
    line->setFont(style.getFont());
    line->setText(std::move(text));
    line->setPosition({lineLeft(align, line->getWidth()) + dx, m_nextLineTop});
    m_nextLineTop = line->getBottom();
}

int ScrollingTextList::lineLeft(LineAlign align, int lineWidth) const
{
    switch (align) {
    case LineAlign::k_right: return getWidth() - lineWidth;
    case LineAlign::k_centre: return (getWidth() - lineWidth) / 2;
    case LineAlign::k_left: break;
    }
    return 0;
}

void ScrollingTextList::roll(int milliseconds, FCallback passed)
{
    setContentOffset({0, -getHeight()});
    m_scroll->setCompletionListener(queued(std::move(passed)));
    m_scroll->scrollTo({0, m_nextLineTop}, {milliseconds});
}

void ScrollingTextList::update(FRenderer& renderer, int elapsedMs)
{
    // Asked first, so that the lines settle also in the frame in which the roll ends.
    const bool rolls = m_scroll->isRunning();
    FWidgetContainer::update(renderer, elapsedMs);
    if (rolls)
        updateShownLines();
}

void ScrollingTextList::doSetVisible(bool visible)
{
    FWidgetContainer::doSetVisible(visible);
    for (const auto& line : children())
        line->doSetVisible(visible);
}

void ScrollingTextList::updateShownLines()
{
    const int top = getContentOffset().y;
    for (const auto& line : children())
        line->doSetVisible(line->getBottom() > top && line->getTop() <= top + getHeight());
}
