#include "framework/media/video/FVideoTheoraStream.h"

#include <theora/theoradec.h>

namespace {

constexpr int k_headerCount = 3;
constexpr std::uint32_t k_maxFramesPerSecond = 1000;

struct Headers {
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;

    Headers()
    {
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~Headers()
    {
        th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
    }
};

bool isTheora(ByteView firstPacket)
{
    return asText(firstPacket).starts_with("\x80theora");
}

FVideoInfo checkedInfo(const th_info& info)
{
    const std::uint32_t rate = info.fps_denominator ? info.fps_numerator / info.fps_denominator : 0;
    if (rate < 1 || rate > k_maxFramesPerSecond)
        FDebug::corruptedFile().raise("m_framePerSecond ({}) >= 1 && m_framePerSecond <= {}", rate,
                                      k_maxFramesPerSecond);
    // 4:2:2 would need chroma that is halved only across.
    FDebug::checkFile(info.pixel_fmt == TH_PF_420 || info.pixel_fmt == TH_PF_444, "Only supporting 4:2:0 and 4:4:4");

    const FSize size{static_cast<int>(info.pic_width), static_cast<int>(info.pic_height)};
    checkImageSize(size);
    checkImageSize({static_cast<int>(info.frame_width), static_cast<int>(info.frame_height)});
    return {size, static_cast<int>(rate)};
}

/// The start of a plane's picture, which may lie inside the coded frame.
const std::uint8_t* pictureStart(const th_img_plane& plane, FPoint offset, int factor)
{
    return plane.data + std::ptrdiff_t{offset.y / factor} * plane.stride + offset.x / factor;
}

} // namespace

FVideoTheoraStream::FVideoTheoraStream(const FAsset& asset)
    : m_assetId(asset.id()), m_reader(asset.data(), isTheora), m_decoder(nullptr, th_decode_free)
{
    FDebug::checkFile(asset.data()->size() > 0, "Header read: stream done");
    readHeaders();
    FDebug::checkFile(m_reader.nextPacket() != nullptr, "The video has no frame");
}

void FVideoTheoraStream::readHeaders()
{
    Headers headers;
    for (int i = 0; i < k_headerCount; ++i) {
        ogg_packet* packet = m_reader.nextPacket();
        FDebug::checkFile(packet || i > 0, "Does not have Theora initialized");
        FDebug::checkFile(!m_reader.hasLostPackets(), "Error parsing Theora stream headers. Corrupt stream?");
        FDebug::checkFile(packet && th_decode_headerin(&headers.info, &headers.comment, &headers.setup, packet) > 0,
                          "Could not get Theora headers");
    }
    m_info = checkedInfo(headers.info);
    m_pictureOffset = {static_cast<int>(headers.info.pic_x), static_cast<int>(headers.info.pic_y)};
    m_chromaFactor = headers.info.pixel_fmt == TH_PF_444 ? 1 : 2;
    m_decoder.reset(th_decode_alloc(&headers.info, headers.setup));
    FDebug::checkFile(m_decoder != nullptr, "Could not get Theora headers");
}

// Every packet after the headers is a frame, even one so damaged that it reads as a header: its turn still comes.
void FVideoTheoraStream::startOver()
{
    m_reader.rewind();
    for (int i = 0; i < k_headerCount; ++i)
        m_reader.nextPacket();
}

int FVideoTheoraStream::showFrame(FVideoConsumer& consumer, int frame, bool skip)
{
    if (m_consumer && m_consumer != &consumer)
        FDebug::Failure().raise("Can't have a video playing twice at once w/Asset ID {}", m_assetId);
    if (!m_consumer || frame == 0)
        startOver();
    m_consumer = &consumer;

    // After a damaged packet, and at the end, the decoder still holds the picture before.
    ogg_packet* packet = m_reader.nextPacket();
    if (packet)
        m_hasPicture |= th_decode_packetin(m_decoder.get(), packet, nullptr) >= 0;

    if (!skip && m_hasPicture) {
        PixelRecord picture = PixelRecord::allocate(m_info.size);
        convertYuvToBgraFromTop(planes(), YuvRange::k_video, picture.pixels.data(), picture.pitch,
                                {m_pictureOffset.x % m_chromaFactor, m_pictureOffset.y % m_chromaFactor});
        consumer = {makeHandle<FPixmap>(std::move(picture)), frame};
    }
    return packet ? frame : k_end;
}

void FVideoTheoraStream::release(const FVideoConsumer& consumer)
{
    if (m_consumer == &consumer)
        m_consumer = nullptr;
}

YuvPlanes FVideoTheoraStream::planes() const
{
    th_ycbcr_buffer buffer;
    th_decode_ycbcr_out(m_decoder.get(), buffer);
    return {m_info.size,
            pictureStart(buffer[0], m_pictureOffset, 1),
            pictureStart(buffer[1], m_pictureOffset, m_chromaFactor),
            pictureStart(buffer[2], m_pictureOffset, m_chromaFactor),
            buffer[0].stride,
            buffer[1].stride,
            m_chromaFactor};
}
