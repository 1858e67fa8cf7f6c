#include "framework/media/video/TheoraWriter.h"

#include "framework/core/FDebug.h"
#include "framework/media/OggWriter.h"

#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

/// Theora codes whole blocks of 16 x 16 pixels.
int codedLength(int length)
{
    return (length + 15) / 16 * 16;
}

using Encoder = std::unique_ptr<th_enc_ctx, void (*)(th_enc_ctx*)>;

Encoder makeEncoder(const TheoraSettings& settings)
{
    checkImageSize(settings.size);
    th_info info;
    th_info_init(&info);
    info.pic_width = settings.size.width;
    info.pic_height = settings.size.height;
    info.pic_x = settings.offset.x;
    info.pic_y = settings.offset.y;
    info.frame_width = codedLength(settings.offset.x + settings.size.width);
    info.frame_height = codedLength(settings.offset.y + settings.size.height);
    info.fps_numerator = settings.framesPerSecond;
    info.fps_denominator = info.aspect_numerator = info.aspect_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.quality = settings.quality;

    Encoder encoder(th_encode_alloc(&info), th_encode_free);
    FDebug::check(encoder != nullptr, "Invalid Theora settings");
    return encoder;
}

void writeHeaders(th_enc_ctx* encoder, OggWriter& ogg)
{
    th_comment comment;
    th_comment_init(&comment);
    for (ogg_packet packet; th_encode_flushheader(encoder, &comment, &packet) > 0;)
        ogg.add(packet);
    th_comment_clear(&comment);
    ogg.flush();
}

/// One plane of video-range BT.601, as a weighted sum of the colour channels.
struct PlaneRule {
    int factor;
    float base;
    float red;
    float green;
    float blue;
};

constexpr PlaneRule k_planeRules[] = {
    {1, 16, 0.2568f, 0.5041f, 0.0979f},
    {2, 128, -0.1482f, -0.2910f, 0.4392f},
    {2, 128, 0.4392f, -0.3678f, -0.0714f},
};

/// The mean of the pixels that a sample covers. The picture's edge is repeated into the padding.
std::uint8_t sample(const Bitmap& picture, FPoint offset, const PlaneRule& rule, int x, int y)
{
    const int count = rule.factor * rule.factor;
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        const FColor color =
            picture.at(std::clamp(x * rule.factor + i % rule.factor - offset.x, 0, picture.size.width - 1),
                       std::clamp(y * rule.factor + i / rule.factor - offset.y, 0, picture.size.height - 1));
        sum += rule.red * color.r + rule.green * color.g + rule.blue * color.b;
    }
    return static_cast<std::uint8_t>(std::lround(rule.base + sum / static_cast<float>(count)));
}

void encodePicture(th_enc_ctx* encoder, const Bitmap& picture, FPoint offset)
{
    th_ycbcr_buffer buffer;
    Bytes planes[std::size(k_planeRules)];
    for (std::size_t i = 0; i < std::size(planes); ++i) {
        const PlaneRule& rule = k_planeRules[i];
        const int width = codedLength(offset.x + picture.size.width) / rule.factor;
        const int height = codedLength(offset.y + picture.size.height) / rule.factor;
        planes[i].resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                planes[i][y * width + x] = sample(picture, offset, rule, x, y);
        }
        buffer[i] = {.width = width, .height = height, .stride = width, .data = planes[i].data()};
    }
    FDebug::check(th_encode_ycbcr_in(encoder, buffer) == 0, "Could not encode a Theora frame");
}

} // namespace

Bytes writeTheora(const TheoraSettings& settings, int frameCount, const std::function<Bitmap(int frame)>& picture)
{
    const Encoder encoder = makeEncoder(settings);
    OggWriter ogg;
    writeHeaders(encoder.get(), ogg);

    for (int frame = 0; frame < frameCount; ++frame) {
        const Bitmap bitmap = picture(frame);
        FDebug::check(bitmap.size == settings.size, "A frame has the wrong size");
        if (frame == settings.repeatedFrame) {
            int repeats = 1;
            FDebug::check(th_encode_ctl(encoder.get(), TH_ENCCTL_SET_DUP_COUNT, &repeats, sizeof repeats) == 0,
                          "Could not repeat a Theora frame");
        }
        encodePicture(encoder.get(), bitmap, settings.offset);
        for (ogg_packet packet; th_encode_packetout(encoder.get(), frame == frameCount - 1, &packet) > 0;)
            ogg.add(packet);
    }
    return ogg.finish();
}
