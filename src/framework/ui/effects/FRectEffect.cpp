#include "framework/ui/effects/FRectEffect.h"

void FRectEffect::resizeTo(const FRect& rect, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = getTarget() ? getTarget()->getRect() : rect;
        m_to = rect;
        begin(timing);
    });
}

void FRectEffect::apply(FWidget& target, const FProgress& progress)
{
    const FSize size{progress.between(m_from.width(), m_to.width()), progress.between(m_from.height(), m_to.height())};
    target.setRect(FRect::around(progress.between(m_from.center(), m_to.center()), size));
}
