#pragma once

#include "framework/media/FAssetProxy.h"
#include "framework/ui/effects/FEffect.h"

#include <map>

class FImage;

/// A range of frames and the time that one pass over it takes: `{.ms = 500}`, `{.first = 4, .last = 9, .ms = 300}`.
struct FFrameRange {
    static constexpr int k_lastFrame = -1;

    int first = 0;
    int last = k_lastFrame;
    int ms = 0;
    bool loop = false;
    FStart start = FStart::k_now;
};

/// Steps an animated picture through a range of its frames in a given time. FrameAnimator plays one at its own rate.
class FFrameAnimation final : public FEffect {
public:
    explicit FFrameAnimation(FHandle<FAssetProxy> resource = {}) : m_resource(std::move(resource)) {}

    void setResource(const FHandle<FAssetProxy>& resource);
    /// Makes a proxy of the frames, at the first, the resource and has the image show it.
    void attachTo(FImage& image, FHandle<FAsset> frames);

    /// Shows the first frame at once, and forgets the frame listeners.
    void play(const FFrameRange& range);
    /// Told when the animation steps onto that frame.
    void addFrameListener(int frame, const FCallback& listener);
    /// Stops and shows that frame.
    void gotoFrame(int frame);
    int getFrame() const { return m_frame; }

private:
    void step(int elapsedMs) override;
    void doFinish() override;
    void doRewind() override { m_elapsedMs = 0; }
    void show(int frame, FrameOptions options = {});

    FHandle<FAssetProxy> m_resource;
    std::map<int, FListenerSet<>> m_frameListeners;
    FFrameRange m_range{.last = 0};
    int m_frame = 0;
    int m_elapsedMs = 0;
    unsigned m_run = 0; ///< Counts the set-ups, so that a step notices when a listener has made one.
};
