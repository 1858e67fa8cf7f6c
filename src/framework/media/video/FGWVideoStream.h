#pragma once

#include "framework/media/video/FVideoDecoder.h"

/// The decoder of ".gwvideo" files: a row of still images, some of which only say what has changed.
///
/// Normally all frames are decoded at once, so that showing one hands over a handle, and all viewers share its
/// texture; once that is made, the frame's pixels can go, since the packed file, which is kept, gives them again. A
/// streamed video decodes forward from the nearest picture it has.
class FGWVideoStream final : public FVideoDecoder {
public:
    explicit FGWVideoStream(const FAsset& asset);

    FVideoInfo info() const override { return m_info; }
    int frameCount() const override { return static_cast<int>(m_frames.size()); }
    int showFrame(FVideoConsumer& consumer, int frame, bool skip) override;

    int keyFrameCount() const override { return static_cast<int>(m_keyFrames.size()); }
    int keyFrameIndex(int key) const override;
    int keyFrameSpan(int key) const override;
    int showKeyFrame(FVideoConsumer& consumer, int key) override;

    void keepFrame(const FVideoConsumer& consumer, int frame) override;
    void dropFrames(int first, int end) override;

private:
    struct Frame {
        FHandle<FPixmap> picture; ///< If it is kept.
        std::size_t offset = 0;   ///< Of its record; 0 until that is known.
        bool isKey = false;
    };

    void letFramesDecodeAgain();
    void readHeader(BigEndianReader& reader);
    void readKeyFrames(BigEndianReader& reader);
    void seek(FVideoConsumer& consumer, int frame);
    FHandle<FPixmap> decodeFrame(int frame, FPixmap* previous);
    FHandle<FPixmap> readPicture(BigEndianReader& reader, int frame, FPixmap* previous) const;

    std::string m_name;
    bool m_streamed;
    std::shared_ptr<const Bytes> m_file;
    FVideoInfo m_info;
    std::vector<Frame> m_frames;
    std::vector<int> m_keyFrames;
    FHandle<FPixmap> m_firstPicture; ///< Later frames may show it again, so it is never dropped.
};
