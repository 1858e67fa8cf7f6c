#include "framework/ui/effects/FPopEffect.h"

namespace {
enum Stage { k_stageArrive, k_stageOvershoot, k_stageSettle, k_stageHold };
}

FPopEffect::FPopEffect(const FWatched<FWidget>& target)
{
    m_zoom.setTarget(target);
    m_hold.setCompletionListener([this] { finish(); });
}

void FPopEffect::setTarget(const FWatched<FWidget>& target)
{
    cancel();
    setStageUnit(k_defaultUnit);
    callOnOwnerThread([=, this] { m_zoom.setTarget(target); });
}

void FPopEffect::setContainerTarget(const FWatched<FWidgetContainer>& container)
{
    cancel();
    setStageUnit(k_defaultUnit);
    callOnOwnerThread([=, this] { m_zoom.setContainerTarget(container); });
}

void FPopEffect::setStageUnit(int unit)
{
    callOnOwnerThread([=, this] { m_unit = unit; });
}

void FPopEffect::snapTo(float factor)
{
    cancel();
    callOnOwnerThread([=, this] { m_zoom.zoomTo(factor, {}); });
}

void FPopEffect::setSettleListener(const FCallback& listener)
{
    callOnOwnerThread([=, this] { m_onSettle = listener; });
}

void FPopEffect::beginStage(int stage)
{
    switch (stage) {
    case k_stageArrive: m_hold.stop(); return m_zoom.zoomTo(1.0f, {60 * m_unit, EasingCurve::k_easeIn});
    case k_stageOvershoot: return m_zoom.zoomTo(1.2f, {30 * m_unit, EasingCurve::k_easeOut});
    case k_stageSettle: m_zoom.zoomTo(1.1f, {200, EasingCurve::k_easeIn}); return m_onSettle();
    case k_stageHold: return m_hold.setPeriod(500);
    default: return;
    }
}

void FPopEffect::step(int elapsedMs)
{
    if (m_hold.isRunning())
        m_hold.advance(elapsedMs);
    else
        FStagedZoom::step(elapsedMs);
}
