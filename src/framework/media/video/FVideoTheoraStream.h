#pragma once

#include "framework/media/FOggReadState.h"
#include "framework/media/image/Yuv.h"
#include "framework/media/video/FVideoDecoder.h"

#include <limits>

struct th_dec_ctx;

/// The decoder of ".theora" files: the first Theora stream of an Ogg file, without sound. It plays only forwards,
/// for one viewer at a time. Frame 0 starts over, and any other number means the next frame.
class FVideoTheoraStream final : public FVideoDecoder {
public:
    /// Stands for the frame count, which is not known, and is the frame reached at the end.
    static constexpr int k_end = std::numeric_limits<int>::max();

    explicit FVideoTheoraStream(const FAsset& asset);

    FVideoInfo info() const override { return m_info; }
    int frameCount() const override { return k_end; }
    int showFrame(FVideoConsumer& consumer, int frame, bool skip) override;
    void release(const FVideoConsumer& consumer) override;

    /// The picture of the frame last decoded, until the next one is.
    YuvPlanes planes() const;

private:
    void readHeaders();
    void startOver();

    int m_assetId;
    FOggReadState m_reader;
    FVideoInfo m_info;
    FPoint m_pictureOffset; ///< Of the picture in the coded frame, from its top left.
    int m_chromaFactor = 2;
    std::unique_ptr<th_dec_ctx, void (*)(th_dec_ctx*)> m_decoder;
    const FVideoConsumer* m_consumer = nullptr;
    bool m_hasPicture = false;
};
