#include "framework/ui/effects/FZoomEffect.h"

FZoomEffect::FZoomEffect(const FWatched<FWidget>& target)
{
    doSetTarget(target);
}

void FZoomEffect::doSetTarget(const FWatched<FWidget>& target)
{
    FTween::doSetTarget(target);
    m_container = nullptr;
    m_from = m_to = 1;
    if (target) {
        m_baseSize = target->getSize();
        m_center = target->getCenter();
    }
}

void FZoomEffect::setContainerTarget(const FWatched<FWidgetContainer>& container)
{
    callOnOwnerThread([=, this] {
        FTween::doSetTarget(container.get());
        m_container = container;
    });
}

void FZoomEffect::setCenter(FPoint center)
{
    callOnOwnerThread([=, this] { m_center = center; });
}

void FZoomEffect::zoomTo(float factor, const FTiming& timing)
{
    callOnOwnerThread([=, this] { zoom(m_to, factor, timing); });
}

void FZoomEffect::zoom(float from, float to, const FTiming& timing)
{
    callOnOwnerThread([=, this] {
        m_from = from;
        m_to = to;
        begin(timing);
        if (timing.ms == 0 && timing.delayMs == 0)
            doFinish();
    });
}

void FZoomEffect::apply(FWidget& target, const FProgress& progress)
{
    const float factor = progress.between(m_from, m_to);
    if (m_container)
        return m_container->setScale(factor);
    const auto zoomed = [factor](int length) { return static_cast<int>(static_cast<float>(length) * factor); };
    target.setRect(FRect::around(m_center, {zoomed(m_baseSize.width), zoomed(m_baseSize.height)}));
}

void FZoomEffect::doFinish()
{
    // Started again, a zoom plays again.
    doRewind();
    FTween::doFinish();
}
