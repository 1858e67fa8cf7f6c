#pragma once

#include "framework/media/FPixmap.h"

/// One viewer of a video: the picture it shows, and which frame that is.
struct FVideoConsumer {
    static constexpr int k_noFrame = -1;

    FHandle<FPixmap> picture;
    int frame = k_noFrame;
};

struct FVideoInfo {
    FSize size;
    int framesPerSecond = 0;
};

/// Turns one video file into pictures. It is made from the open file, and closed by being destroyed.
/// A format that has no key frames, or keeps no pictures, leaves those operations as they are here.
class FVideoDecoder {
public:
    virtual ~FVideoDecoder() = default;

    virtual FVideoInfo info() const = 0;
    virtual int frameCount() const = 0;
    /// Returns the number of the frame that the consumer has reached. With `skip` it may keep its old picture.
    virtual int showFrame(FVideoConsumer& consumer, int frame, bool skip) = 0;
    /// The consumer is going away.
    virtual void release(const FVideoConsumer& /*consumer*/) {}

    virtual int keyFrameCount() const { return 0; }
    virtual int keyFrameIndex(int /*key*/) const { return 0; }
    /// The number of frames up to the next key frame, or to the end.
    virtual int keyFrameSpan(int /*key*/) const { return 0; }
    virtual int showKeyFrame(FVideoConsumer& /*consumer*/, int /*key*/) { return 0; }

    /// Stands for the frame that the consumer shows.
    static constexpr int k_currentFrame = -1;

    /// Keeps the consumer's picture as that frame, so that it need not be decoded again. A frame that is kept already
    /// stays as it is.
    virtual void keepFrame(const FVideoConsumer& /*consumer*/, int /*frame*/ = k_currentFrame) {}
    /// Forgets the kept pictures from `first` up to, but without, `end`.
    virtual void dropFrames(int /*first*/, int /*end*/) {}
    void dropAllFrames() { dropFrames(0, frameCount()); }
};
