#include "framework/ui/effects/FRectEffect.h"

void FRectEffect::animateRect(const FRect& rect, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = getTarget() ? getTarget()->getRect() : rect;
        m_to = rect;
        begin(timing);
    });
}

FRect FRectEffect::between(const FRect& from, const FRect& to, const FProgress& progress)
{
    const FSize size{progress.between(from.width(), to.width()), progress.between(from.height(), to.height())};
    return FRect::around(progress.between(from.center(), to.center()), size);
}

void FRectEffect::apply(FWidget& target, const FProgress& progress)
{
    target.setRect(between(m_from, m_to, progress));
}
