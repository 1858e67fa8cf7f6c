#include "framework/ui/effects/FFadeEffect.h"

void FFadeEffect::setTargets(std::vector<FWatched<FWidget>> targets)
{
    callOnOwnerThread([this, targets = std::move(targets)] {
        m_targets = targets;
        if (!targets.empty())
            doSetTarget(targets.front());
    });
}

void FFadeEffect::fadeTo(int alpha, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        if (const FWidget* target = getTarget())
            fade(target->getAlpha(), alpha, timing);
    });
}

void FFadeEffect::fade(int from, int to, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = from;
        m_to = to;
        begin(timing);
    });
}

void FFadeEffect::apply(FWidget& target, const FProgress& progress)
{
    target.setAlpha(progress.between(m_from, m_to));
}

void FFadeEffect::applyAt(const FProgress& progress)
{
    if (m_targets.empty())
        return FTween::applyAt(progress);
    // The first of the list is the single target only for where the fade starts: the others fade on without it.
    for (const FWatched<FWidget>& listed : m_targets) {
        if (listed)
            listed->setAlpha(progress.linear().between(m_from, m_to));
    }
}
