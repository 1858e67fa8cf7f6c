#pragma once

#include "framework/media/FVideoAsset.h"

struct FrameOptions {
    bool keep = false; ///< A streamed video keeps the picture for the next time.
    bool skip = false; ///< The frame is only passed through, so its picture need not be made.
};

/// One user's view of a shared video: a pixmap that shows one of its frames, and nothing until it is started.
/// Over a plain picture it shows that picture. It is a user of its source for as long as it lives.
class FAssetProxy final : public FPixmap {
public:
    explicit FAssetProxy(FHandle<FAsset> source);
    ~FAssetProxy() override;

    const FHandle<FAsset>& getSource() const { return m_source; }
    int getFrameCount() const { return m_video ? m_video->getFrameCount() : 1; }
    /// The frame last started. It is not below the frame count once the video has run past its end.
    int currentFrame() const { return m_frame; }

    /// Shows a frame, at once. One that the video lacks leaves the picture as it is.
    void start(int frame, FrameOptions options = {});
    void startOnOwnerThread(int frame, FrameOptions options = {});
    /// On the owner thread. After the last frame comes the first if `wrap` is set, else nothing.
    void nextFrame(bool wrap);

    void ensureLoaded() override { m_source->ensureLoaded(); }
    bool isReady() const override { return m_source->isReady(); }
    void holdLoad() override { m_source->holdLoad(); }
    void releaseLoad() override { m_source->releaseLoad(); }

private:
    FHandle<FAsset> m_source;
    FVideoAsset* m_video; ///< The source, if it is a video.
    FVideoConsumer m_consumer;
    std::atomic<int> m_frame = 0;
};
