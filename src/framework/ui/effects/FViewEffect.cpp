#include "framework/ui/effects/FViewEffect.h"

#include "framework/core/FDebug.h"

void FViewEffect::moveToView(int index, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        FDebug::check(getTarget(), "A view effect needs a screen");
        m_to = getTarget()->getView(index);
        m_from = getTarget()->getCurrentView();
        begin(timing);
    });
}

void FViewEffect::apply(FScreen& target, const FProgress& progress)
{
    target.setCurrentView({progress.between(m_from.x, m_to.x), progress.between(m_from.y, m_to.y),
                           progress.between(m_from.depth, m_to.depth)});
}
