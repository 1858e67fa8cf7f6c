#include "framework/ui/effects/FFrameAnimation.h"

#include "framework/ui/widgets/FImage.h"

void FFrameAnimation::setResource(const FHandle<FAssetProxy>& resource)
{
    callOnOwnerThread([=, this] { m_resource = resource; });
}

void FFrameAnimation::attachTo(FImage& image, FHandle<FAsset> frames)
{
    const auto proxy = makeHandle<FAssetProxy>(std::move(frames));
    proxy->start(0);
    image.setImage(proxy);
    setResource(proxy);
}

void FFrameAnimation::play(const FFrameRange& range)
{
    callOnOwnerThread([=, this] {
        ++m_run;
        m_range = range;
        if (range.last == FFrameRange::k_lastFrame)
            m_range.last = m_resource ? m_resource->getFrameCount() - 1 : range.first;
        m_frameListeners.clear();
        doRewind();
        show(range.first);
        startIf(range.start);
    });
}

void FFrameAnimation::addFrameListener(int frame, const FCallback& listener)
{
    callOnOwnerThread([=, this] { m_frameListeners[frame].add(listener); });
}

void FFrameAnimation::gotoFrame(int frame)
{
    callOnOwnerThread([=, this] {
        ++m_run;
        doStop();
        show(frame, {.keep = true});
    });
}

void FFrameAnimation::step(int elapsedMs)
{
    m_elapsedMs += scaled(elapsedMs);
    if (m_elapsedMs >= m_range.ms) {
        if (!m_range.loop)
            return doFinish();
        m_elapsedMs = m_range.ms > 0 ? m_elapsedMs % m_range.ms : 0;
        show(m_range.first);
    }
    if (m_range.ms <= 0)
        return;

    const int target = m_range.first + (m_range.last - m_range.first + 1) * m_elapsedMs / m_range.ms;
    if (target == m_frame)
        return;
    // A listener may set the animation up again, or let go of it.
    const FLifeWatch animation = lifeWatch();
    for (const unsigned run = m_run; m_frame != target;) {
        m_frame += m_frame < target ? 1 : -1;
        if (const auto listeners = m_frameListeners.find(m_frame); listeners != m_frameListeners.end())
            listeners->second.notifyListeners();
        if (!animation.isAlive() || run != m_run)
            return;
    }
    show(target);
}

void FFrameAnimation::doFinish()
{
    show(m_range.last);
    FEffect::doFinish();
}

void FFrameAnimation::show(int frame, FrameOptions options)
{
    m_frame = frame;
    if (m_resource)
        m_resource->start(frame, options);
}
