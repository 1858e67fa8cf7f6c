#include "framework/media/FAssetProxy.h"
#include "framework/media/MediaTest.h"
#include "framework/media/OggWriter.h"
#include "framework/media/video/FVideoTheoraStream.h"
#include "framework/media/video/TheoraWriter.h"

namespace {

constexpr FSize k_size{40, 26};

Bitmap makeFrame(int frame)
{
    Bitmap picture(k_size, FColor::rgba(200, 40 * frame, 30));
    std::fill_n(picture.pixels.begin(), k_size.width * 8, FColor::rgba(20, 90, 220));
    return picture;
}

/// The file with the first bit of one frame's packet set, which marks a header, and its pages sealed again.
Bytes withFrameThatReadsAsAHeader(const Bytes& file, int frame)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::ranges::copy(file, ogg_sync_buffer(&sync, static_cast<long>(file.size())));
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    OggWriter damaged;
    int index = 0;
    for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
        if (ogg_page_bos(&page))
            ogg_stream_init(&stream, ogg_page_serialno(&page));
        ogg_stream_pagein(&stream, &page);
        for (ogg_packet packet; ogg_stream_packetout(&stream, &packet) == 1; ++index) {
            if (index == 3 + frame)
                packet.packet[0] |= 0x80;
            damaged.add(packet);
            if (index == 0 || index == 2)
                damaged.flush();
        }
    }
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return damaged.finish();
}

class TheoraTest : public MediaTest {
protected:
    static FHandle<FVideoAsset> makeVideo(Bytes file) { return makeAsset<FVideoAsset>("a.theora", std::move(file)); }

    /// All frames, laid out as ffmpeg's raw planes.
    static Bytes decodePlanes(const Bytes& file)
    {
        Bytes all;
        const auto append = [&](const std::uint8_t* plane, int pitch, FSize size) {
            for (int y = 0; y < size.height; ++y)
                all.insert(all.end(), plane + y * pitch, plane + y * pitch + size.width);
        };
        makeVideo(file)->withDecoder([&](FVideoDecoder& decoder) {
            FVideoConsumer consumer;
            for (int frame = 0; decoder.showFrame(consumer, frame, true) == frame; ++frame) {
                const YuvPlanes planes = dynamic_cast<FVideoTheoraStream&>(decoder).planes();
                append(planes.y, planes.yPitch, planes.size);
                for (const std::uint8_t* chroma : {planes.u, planes.v})
                    append(chroma, planes.chromaPitch,
                           {planes.size.width / planes.factor, planes.size.height / planes.factor});
            }
        });
        return all;
    }

    const Bytes m_file = writeTheora({.size = k_size, .framesPerSecond = 15, .quality = 63}, 3, makeFrame);
};

TEST_F(TheoraTest, PlanesEqualFfmpegsForItsFilesAndForOurs)
{
    // Its file starts with a sound stream, which must be passed over.
    const Bytes theirs = ffmpeg("-f lavfi -i sine=d=1 -f lavfi -i testsrc2=s=100x60:d=1:r=25 -map 0 -map 1 "
                                "-c:a libvorbis -c:v libtheora -q:v 7 -pix_fmt yuv420p a.ogv");
    // A picture may lie inside its coded frame, away from the top left.
    const Bytes inset = writeTheora({.size = k_size, .quality = 63, .offset = {6, 10}}, 2,
                                    [](int frame) { return makeBusyPicture(k_size, frame + 1); });
    // Noise, so that no frame repeats the one before, which its reading would pass over.
    const Bytes full = ffmpeg("-f lavfi -i testsrc2=s=48x32:d=0.2:r=25,noise=alls=40:allf=t -c:v libtheora -q:v 7 "
                              "-pix_fmt yuv444p a.ogv");
    for (const auto& [file, layout] :
         {std::pair(theirs, "yuv420p"), {m_file, "yuv420p"}, {inset, "yuv420p"}, {full, "yuv444p"}}) {
        folder().write("b.ogv", file);
        // It would round the picture's left edge for the sake of alignment.
        const Bytes expected = ffmpeg("-flags unaligned -i b.ogv -an -fps_mode passthrough -f rawvideo -pix_fmt " +
                                      std::string(layout) + " b.yuv");
        EXPECT_FALSE(expected.empty());
        EXPECT_TRUE(decodePlanes(file) == expected);
    }
}

TEST_F(TheoraTest, PlaysToTheEndAndStartsOver)
{
    const auto video = makeVideo(m_file);
    EXPECT_EQ(video->getSize(), k_size);
    EXPECT_EQ(video->framesPerSecond(), 15);
    // A rate that is a fraction counts its whole frames only.
    EXPECT_EQ(
        makeVideo(ffmpeg("-f lavfi -i testsrc2=s=32x16:d=0.2:r=30000/1001 -c:v libtheora a.ogv"))->framesPerSecond(),
        29);

    FAssetProxy proxy(video);
    const auto shows = [&](int frame) { return difference(pictureOf(proxy), makeFrame(frame)) <= 16; };
    proxy.start(0);
    EXPECT_TRUE(shows(0));
    proxy.start(1, {.skip = true});
    EXPECT_TRUE(shows(0));
    proxy.nextFrame(false);
    EXPECT_TRUE(shows(2));

    proxy.nextFrame(false);
    EXPECT_EQ(proxy.currentFrame(), proxy.getFrameCount());
    EXPECT_TRUE(shows(2));
    proxy.start(0);
    EXPECT_TRUE(shows(0));
}

// An empty packet, and one that the decoder refuses, show the picture before them once more, in their own turn.
TEST_F(TheoraTest, RepeatedAndDamagedFramesShowThePictureBeforeThemInTheirTurn)
{
    const std::pair<Bytes, std::vector<int>> cases[] = {
        {writeTheora({.size = k_size, .quality = 63, .repeatedFrame = 1}, 3, makeFrame), {0, 1, 1, 2}},
        {withFrameThatReadsAsAHeader(m_file, 1), {0, 0, 2}},
    };
    for (const auto& [file, shown] : cases) {
        FAssetProxy proxy(makeVideo(file));
        proxy.start(0);
        for (const int frame : shown) {
            EXPECT_LE(difference(pictureOf(proxy), makeFrame(frame)), 16) << proxy.currentFrame();
            proxy.nextFrame(false);
        }
        EXPECT_EQ(proxy.currentFrame(), proxy.getFrameCount());
    }
}

// A chroma sample covers two rows and columns of the frame from its top, and colours them both.
TEST_F(TheoraTest, ColoursEachRowAndColumnFromItsOwnChroma)
{
    const FColor blue = FColor::rgba(20, 90, 220), red = FColor::rgba(200, 40, 30);
    const struct {
        FSize size;
        FPoint offset;
        bool across;
    } cases[] = {{{8, 25}, {0, 0}, false}, {{8, 25}, {0, 3}, false}, {{24, 8}, {1, 0}, true}};
    for (const auto& [size, offset, across] : cases) {
        // Blue up to the first red chroma sample of the frame.
        const int edge = 12 - (across ? offset.x : offset.y);
        Bitmap picture(size, red);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                picture.at(x, y) = (across ? x : y) < edge ? blue : red;
        }
        FAssetProxy proxy(
            makeVideo(writeTheora({.size = size, .quality = 63, .offset = offset}, 1, [&](int) { return picture; })));
        proxy.start(0);
        EXPECT_LE(difference(pictureOf(proxy), picture), 16) << offset.x << ' ' << offset.y;
    }
}

TEST_F(TheoraTest, HasOneViewerAtATimeWhoOutlivesAnUnload)
{
    const auto video = makeVideo(m_file);
    video->setId(77);
    FAssetProxy second(video);
    {
        FAssetProxy first(video);
        first.start(0);
        video->unload(true);
        first.nextFrame(false);
        EXPECT_THAT([&] { second.start(0); }, failsWith("playing twice at once w/Asset ID 77"));
    }
    // The next viewer starts at the first frame, whatever number it first asks for.
    second.start(1);
    EXPECT_LE(difference(pictureOf(second), makeFrame(0)), 16);
    second.start(0);
    EXPECT_TRUE(second.hasPixels());
}

TEST_F(TheoraTest, RefusesWhatItCannotPlay)
{
    const std::string pattern = "-f lavfi -i testsrc2=s=32x32 -frames:v 2 -c:v libtheora ";
    const std::pair<Bytes, const char*> cases[] = {
        {{}, "Header read: stream done"},
        {ffmpeg("-f lavfi -i sine=d=0.1 -c:a libvorbis a.ogg"), "Does not have Theora initialized"},
        {toBytes(ByteView(m_file).first(200)), "Could not get Theora headers"},
        {writeTheora({k_size}, 0, makeFrame), "no frame"},
        {writeTheora({k_size, 1001}, 1, makeFrame), "m_framePerSecond (1001)"},
        {ffmpeg(pattern + "-r 0.5 -pix_fmt yuv420p a.ogv"), "m_framePerSecond (0)"},
        {ffmpeg(pattern + "-pix_fmt yuv422p a.ogv"), "4:2:0"},
    };
    for (const auto& bad : cases)
        EXPECT_THAT([&] { makeVideo(bad.first)->ensureLoaded(); }, failsWith(bad.second));

    // Without the page of the second and third headers, the stream has a hole where they were.
    const auto page = [&](int index) {
        auto at = m_file.begin();
        for (int i = 0; i <= index; ++i)
            at = std::search(at + (i > 0), m_file.end(), std::begin("OggS"), std::end("OggS") - 1);
        return at;
    };
    Bytes holed = m_file;
    holed.erase(holed.begin() + (page(1) - m_file.begin()), holed.begin() + (page(2) - m_file.begin()));
    EXPECT_THAT([&] { makeVideo(holed)->ensureLoaded(); }, failsWith("Corrupt stream?"));
}

// A file that goes on with a second video, chained after the first, plays the first only.
TEST_F(TheoraTest, PlaysOnlyItsFirstVideo)
{
    Bytes chained = m_file;
    const Bytes other = ffmpeg("-f lavfi -i testsrc2=s=40x26:d=0.4:r=25 -c:v libtheora a.ogv");
    chained.insert(chained.end(), other.begin(), other.end());
    FAssetProxy proxy(makeVideo(chained));
    proxy.start(0);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_LE(difference(pictureOf(proxy), makeFrame(frame)), 16) << frame;
        proxy.nextFrame(false);
    }
    EXPECT_EQ(proxy.currentFrame(), proxy.getFrameCount());
}

} // namespace
