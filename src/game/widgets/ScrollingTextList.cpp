#include "game/widgets/ScrollingTextList.h"

void ScrollingTextList::addLine(const FLabel& style, FText text)
{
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
    line->setPosition({(getWidth() - line->getWidth()) / 2, m_nextLineTop});
    m_nextLineTop = line->getBottom();
}

void ScrollingTextList::roll(int milliseconds)
{
    setContentOffset({0, -getHeight()});
    m_scroll->setCompletionListener(queued([this, milliseconds] { roll(milliseconds); }));
    m_scroll->scrollTo({0, m_nextLineTop}, {milliseconds});
}

void ScrollingTextList::update(FRenderer& renderer, int elapsedMs)
{
    FWidgetContainer::update(renderer, elapsedMs);
    if (m_scroll->isRunning())
        updateShownLines();
}

void ScrollingTextList::updateShownLines()
{
    const int top = getContentOffset().y;
    for (const auto& line : children())
        line->doSetVisible(line->getBottom() > top && line->getTop() <= top + getHeight());
}
