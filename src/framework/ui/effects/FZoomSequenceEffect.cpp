#include "framework/ui/effects/FZoomSequenceEffect.h"

namespace {

enum Stage { k_stageSwell, k_stageSink, k_stageDone };
constexpr int k_stageMs = 150;

} // namespace

void FZoomSequenceEffect::setTarget(const FWatched<FWidgetContainer>& target)
{
    callOnOwnerThread([=, this] { m_zoom.setContainerTarget(target); });
}

void FZoomSequenceEffect::setFactors(float rest, float peak)
{
    callOnOwnerThread([=, this] {
        m_rest = rest;
        m_peak = peak;
    });
}

void FZoomSequenceEffect::beginStage(int stage)
{
    switch (stage) {
    case k_stageSwell: return m_zoom.zoomTo(m_peak, {k_stageMs, EasingCurve::k_easeOut});
    case k_stageSink: return m_zoom.zoomTo(m_rest, {k_stageMs, EasingCurve::k_easeIn});
    case k_stageDone: return doFinish();
    default: return;
    }
}
