#pragma once

#include "framework/media/FAssetProxy.h"
#include "framework/ui/FWatched.h"
#include "framework/ui/effects/FEffect.h"

class FImage;

/// Plays a video or an animation on an image at the rate that the asset asks for. It finishes, on the last frame,
/// when that has had its time and no repeat is left. After a stall it goes on where it was rather than jump.
class FrameAnimator final : public FEffect {
public:
    static constexpr int k_endless = -1;

    explicit FrameAnimator(FHandle<FVideoAsset> source = {});

    /// Stops, and takes another asset, or none. An attached image shows the new one.
    void setSource(FHandle<FVideoAsset> source);
    /// The image shows the frames from now on, and keeps its rectangle.
    void attachTo(const FWatched<FImage>& image);
    /// The image shows nothing.
    void detach();
    /// Detaches and lets the asset go.
    void clear();

    /// From the first frame; once, and then so many times more.
    void play(int repeats = 0);
    int getFrame() const { return m_proxy ? m_proxy->currentFrame() : 0; }

private:
    void step(int elapsedMs) override;
    void doRewind() override;
    /// False when the animation has no frame left to show.
    bool showNextFrame(bool isCatchingUp);

    FHandle<FVideoAsset> m_source;
    FHandle<FAssetProxy> m_proxy;
    FWatched<FImage> m_image;
    int m_accumulatedMs = 0;
    int m_repeats = 0;
};
