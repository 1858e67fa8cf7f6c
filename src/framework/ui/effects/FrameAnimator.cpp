#include "framework/ui/effects/FrameAnimator.h"

#include "framework/ui/widgets/FImage.h"

namespace {

/// In frames: a longer wait counts as a stall, and a longer backlog is dropped.
constexpr int k_longestWait = 4;
constexpr int k_longestBacklog = 8;

} // namespace

FrameAnimator::FrameAnimator(FHandle<FVideoAsset> source)
{
    setSource(std::move(source));
}

void FrameAnimator::setSource(FHandle<FVideoAsset> source)
{
    callOnOwnerThread([this, source = std::move(source)] {
        doStop();
        m_source = source;
        m_proxy = source ? makeHandle<FAssetProxy>(source) : nullptr;
        attachTo(m_image);
    });
}

void FrameAnimator::attachTo(const FWatched<FImage>& image)
{
    callOnOwnerThread([=, this] {
        m_image = image;
        if (image)
            image->setImage(m_proxy);
    });
}

void FrameAnimator::detach()
{
    callOnOwnerThread([this] {
        if (const auto image = std::exchange(m_image, nullptr))
            image->setImage(nullptr);
    });
}

void FrameAnimator::clear()
{
    detach();
    setSource(nullptr);
}

void FrameAnimator::play(int repeats)
{
    callOnOwnerThread([=, this] {
        m_repeats = repeats;
        doRewind();
        doStart();
    });
}

void FrameAnimator::doRewind()
{
    m_accumulatedMs = 0;
    if (m_proxy)
        m_proxy->start(0);
}

void FrameAnimator::step(int elapsedMs)
{
    if (!m_source)
        return doFinish();

    const int rate = m_source->framesPerSecond();
    const int periodMs = std::max(rate > 0 ? 1000 / rate : 0, 1);
    m_accumulatedMs += elapsedMs > k_longestWait * periodMs ? periodMs : scaled(elapsedMs);
    if (m_accumulatedMs > k_longestBacklog * periodMs)
        m_accumulatedMs = periodMs;

    while (m_accumulatedMs >= periodMs) {
        m_accumulatedMs -= periodMs;
        if (!showNextFrame(m_accumulatedMs > periodMs)) {
            m_accumulatedMs = 0;
            return doFinish();
        }
    }
}

bool FrameAnimator::showNextFrame(bool isCatchingUp)
{
    const int last = m_proxy->getFrameCount() - 1;
    if (m_proxy->currentFrame() < last) {
        const int next = m_proxy->currentFrame() + 1;
        m_proxy->start(next, {.skip = isCatchingUp && next < last});
        // A stream does not know its length, and ends by running past it.
        if (m_proxy->currentFrame() <= last)
            return true;
    }
    if (m_repeats == 0)
        return false;
    m_repeats -= m_repeats > 0;
    doRewind();
    return true;
}
