#pragma once

#include "framework/media/image/Bitmap.h"

/// Builds a ".gwvideo" file, frame by frame. The first frame is always a key frame.
class GWVideoWriter final {
public:
    enum class ImageType : std::uint8_t { k_png, k_jpeg, k_jpeg32 };

    explicit GWVideoWriter(int framesPerSecond) : m_framesPerSecond(framesPerSecond) {}

    /// Lets a streamed video seek straight to the next frame added, which is then never a delta.
    void startKeyFrame();

    /// A whole picture, as a trimmed PNG.
    void addFrame(const Bitmap& picture);
    /// Stores only the pixels that differ from `previous`, the frame before.
    void addDeltaFrame(const Bitmap& picture, const Bitmap& previous);
    /// A file made by one of the image writers, which must end in a trim record.
    void addImageFile(ImageType type, ByteView file);
    /// Shows the first frame again.
    void addFirstFrameAgain();
    void addEmptyFrame();

    Bytes finish() const;

private:
    struct KeyFrame {
        int frame;
        std::size_t offset; ///< From the first frame record.
    };

    void addRecord(std::uint8_t type, ByteView content);

    int m_framesPerSecond;
    int m_frameCount = 0;
    std::vector<KeyFrame> m_keyFrames{{0, 0}};
    Bytes m_records;
};
