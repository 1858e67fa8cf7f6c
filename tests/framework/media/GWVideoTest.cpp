#include "framework/files/ByteWriter.h"
#include "framework/graphics/FMaterial.h"
#include "framework/media/FAssetProxy.h"
#include "framework/media/MediaTest.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/video/GWVideoWriter.h"

#include <random>
#include <thread>

namespace {

/// A block that wanders over a bar, so that the trimmed area changes from frame to frame.
Bitmap makeFrame(int frame)
{
    Bitmap picture({24, 12});
    for (int i = 0; i < 8; ++i) {
        picture.at(8 + i, 6) = FColor::rgba(i * 30, 0, 0, 200);
        picture.at(frame + i % 4, frame % 10 + i / 4) = FColor::rgba(0, frame * 9, 255);
    }
    return picture;
}

class GWVideoTest : public MediaTest {
protected:
    static constexpr int k_frameCount = 16;

    GWVideoTest()
    {
        GWVideoWriter writer(12);
        for (int frame = 0; frame < k_frameCount; ++frame) {
            if (frame % 7 == 0)
                writer.startKeyFrame();
            m_pictures.push_back(frame == 4 ? m_pictures[0] : frame == 11 ? Bitmap() : makeFrame(frame));
            if (frame == 4)
                writer.addFirstFrameAgain();
            else if (frame == 11)
                writer.addEmptyFrame();
            else
                writer.addDeltaFrame(m_pictures[frame], m_pictures[std::max(frame - 1, 0)]);
        }
        m_file = writer.finish();
    }

    FHandle<FVideoAsset> makeVideo(unsigned flags = 0) const
    {
        return makeAsset<FVideoAsset>("a.gwvideo", m_file, flags);
    }

    void seekAtRandom(const FHandle<FVideoAsset>& video, unsigned seed) const
    {
        std::minstd_rand random(seed);
        FAssetProxy proxy(video);
        for (int i = 0; i < 300; ++i) {
            const int frame = (random() % 2 ? proxy.currentFrame() + 1 : random()) % k_frameCount;
            proxy.start(frame, {.keep = random() % 8 == 0});
            ASSERT_EQ(pictureOf(proxy), m_pictures[frame]) << "frame " << frame << " at step " << i;
            if (random() % 20 == 0)
                video->withDecoder([](FVideoDecoder& decoder) { decoder.dropAllFrames(); });
            if (random() % 40 == 0)
                video->unload(true);
        }
    }

    std::vector<Bitmap> m_pictures;
    Bytes m_file;
};

TEST_F(GWVideoTest, GivesTheSameFramesInAnyOrderToViewersOnSeveralThreads)
{
    for (const unsigned flags : {0u, unsigned{FAsset::k_streamed}}) {
        const auto video = makeVideo(flags);
        seekAtRandom(video, 1);
        const std::jthread other([&] { seekAtRandom(video, 2); });
        seekAtRandom(video, 3);
    }
}

TEST_F(GWVideoTest, KnowsItsRateSizeAndKeyFrames)
{
    const auto video = makeVideo(FAsset::k_streamed);
    EXPECT_EQ(video->getFrameCount(), k_frameCount);
    EXPECT_EQ(video->framesPerSecond(), 12);
    EXPECT_EQ(video->getSize(), (FSize{24, 12}));
    video->withDecoder([&](FVideoDecoder& decoder) {
        FVideoConsumer consumer;
        EXPECT_EQ(decoder.showKeyFrame(consumer, 1), 7);
        EXPECT_EQ(pictureOf(*consumer.picture), m_pictures[7]);
        EXPECT_EQ(decoder.keyFrameSpan(0), 7);
        EXPECT_EQ(decoder.keyFrameSpan(1), 7);
        EXPECT_EQ(decoder.keyFrameSpan(2), 2);
        EXPECT_THAT([&] { decoder.keyFrameIndex(3); }, failsWith("No key frame 3"));
    });
}

// A viewer's picture may stand for its own frame or for any other that is not kept yet.
TEST_F(GWVideoTest, AStreamedVideoKeepsAViewersPictureAsTheFrameItIsGiven)
{
    const auto video = makeVideo(FAsset::k_streamed);
    video->withDecoder([&](FVideoDecoder& decoder) {
        FVideoConsumer viewer, other;
        decoder.showFrame(viewer, 9, false);
        decoder.keepFrame(viewer);
        decoder.keepFrame(viewer, 0);
        const FHandle<FPixmap> nine = viewer.picture;
        decoder.showFrame(viewer, 10, false);
        decoder.keepFrame(viewer, 13);
        for (const auto& [frame, picture] : {std::pair{9, nine}, {13, viewer.picture}}) {
            decoder.showFrame(other, frame, false);
            EXPECT_EQ(other.picture, picture) << frame;
        }
        decoder.showFrame(other, 0, false);
        EXPECT_EQ(pictureOf(*other.picture), m_pictures[0]);
    });
}

// The record of frame 5 is damaged, and only what must pass through it fails: a jump starts from the nearest key
// frame below it, or from the frame that the viewer shows when that is nearer.
TEST_F(GWVideoTest, AStreamedVideoDecodesFromTheNearestPictureItCanReach)
{
    // Frame 4 shows frame 0 again, in a record of 17 bytes, and frame 5 is a change in a PNG.
    Bytes record(17, 0);
    record.insert(record.end(), {0x18, 0x89, 'P', 'N', 'G'});
    Bytes file = m_file;
    const std::size_t fifth = std::ranges::search(file, record).begin() - file.begin() + 17;
    ASSERT_LT(fifth, file.size());
    file[fifth] = 'A';

    FAssetProxy proxy(makeAsset<FVideoAsset>("a.gwvideo", file, FAsset::k_streamed));
    for (const int frame : {4, 9, 8, 14, 2, 13, 3}) {
        proxy.start(frame);
        EXPECT_EQ(pictureOf(proxy), m_pictures[frame]) << frame;
    }
    EXPECT_THAT([&] { proxy.start(6); }, failsWith("Unsupported type (A)"));
}

// A video decoded whole has nothing to read again, so it keeps every frame.
TEST_F(GWVideoTest, OnlyAStreamedVideoDropsTheFramesItKept)
{
    for (const unsigned flags : {0u, unsigned{FAsset::k_streamed}}) {
        const bool streamed = flags != 0;
        makeVideo(flags)->withDecoder([&](FVideoDecoder& decoder) {
            FVideoConsumer viewer, first, second, third;
            decoder.showFrame(viewer, 0, false);
            const FHandle<FPixmap> zero = viewer.picture;
            decoder.showFrame(viewer, 2, false);
            decoder.keepFrame(viewer);
            const FHandle<FPixmap> two = viewer.picture;

            decoder.dropFrames(0, 2);
            decoder.showFrame(first, 0, false);
            decoder.showFrame(second, 2, false);
            EXPECT_EQ(first.picture == zero, !streamed);
            EXPECT_EQ(second.picture, two);
            decoder.dropAllFrames();
            decoder.showFrame(third, 2, false);
            EXPECT_EQ(third.picture == two, !streamed);
            EXPECT_EQ(pictureOf(*third.picture), m_pictures[2]);
        });
    }
}

TEST_F(GWVideoTest, ProxiesSharePicturesAndKeepTheVideoLoaded)
{
    const auto video = makeVideo();
    {
        FAssetProxy one(video);
        FAssetProxy other(video);
        one.acquireLoad();
        one.start(3);
        one.releaseLoad();
        other.start(3);
        EXPECT_EQ(&one.rootPixmap(), &other.rootPixmap());
    }
    EXPECT_FALSE(video->isReady());
}

TEST_F(GWVideoTest, FramesThatAreAllKeptLetTheirPixelsGoOnceTexturedAndDecodeThemAgain)
{
    for (const unsigned flags : {0u, unsigned{FAsset::k_streamed}}) {
        const bool streamed = flags != 0;
        const auto video = makeVideo(flags);
        std::vector<FHandle<FPixmap>> frames;
        FVideoConsumer consumer;
        for (int frame = 0; frame < k_frameCount; ++frame) {
            video->withDecoder([&](FVideoDecoder& decoder) { decoder.showFrame(consumer, frame, false); });
            FPixmap& picture = *frames.emplace_back(consumer.picture);
            // As the graphics do once they have made its texture.
            picture.setMaterial(makeHandle<FMaterial>());
            picture.letPixelsGo();
            // The empty frame has no pixels to let go, and a streamed video decodes the next frame from these.
            EXPECT_EQ(picture.havePixelsGone(), !streamed && frame != 11) << frame;
        }
        // From the last, so that each decodes its run of changes again while the frames before it have no pixels.
        for (int frame = k_frameCount - 1; frame >= 0; --frame)
            EXPECT_EQ(pictureOf(*frames[static_cast<std::size_t>(frame)]), m_pictures[static_cast<std::size_t>(frame)])
                << frame;
        for (const auto& frame : frames) {
            EXPECT_FALSE(frame->havePixelsGone());
            EXPECT_NE(frame->material(), nullptr);
        }
    }
}

TEST_F(GWVideoTest, AProxyStopsOrWrapsAtTheEnd)
{
    FAssetProxy proxy(makeVideo());
    proxy.start(k_frameCount - 2);
    proxy.nextFrame(false);
    proxy.nextFrame(false);
    EXPECT_EQ(proxy.currentFrame(), k_frameCount - 1);

    proxy.start(k_frameCount);
    EXPECT_EQ(proxy.currentFrame(), k_frameCount);
    EXPECT_EQ(pictureOf(proxy), m_pictures.back());

    proxy.nextFrame(true);
    EXPECT_EQ(pictureOf(proxy), m_pictures[0]);
}

TEST_F(GWVideoTest, AProxyOfAPlainPictureShowsIt)
{
    FAssetProxy proxy(makeAsset<FPixmap>("a.png", writePng(m_pictures[1])));
    EXPECT_EQ(pictureOf(proxy), m_pictures[1]);
}

TEST_F(GWVideoTest, ReadsTracksAndJpegFrames)
{
    const Bitmap image = makeBusyPicture({16, 16});
    const TrimRecord trim{{1, 2}, {20, 20}};
    const Bytes jpeg = writeJpeg(cjpeg(image), trim);
    const Bytes jpeg32 = writeJpeg32(cjpeg(image), image);

    // A track's name may have up to 1023 bytes.
    const auto withTrackName = [&](std::size_t length) {
        BigEndianWriter file;
        for (const int value : {8, 2, 30, /* tracks */ 1, 0, 0, 1})
            file.writeInt32(value);
        file.writeString(std::string(length, 'n'));
        for (const int value : {1, 2})
            file.writeInt32(value);
        file.writeBytes(Bytes(2 * 61));
        file.writeInt32(0);
        file.writeByte(0x11);
        file.writeBytes(jpeg);
        file.writeByte(0x12);
        file.writeBytes(jpeg32);
        return makeAsset<FVideoAsset>("a.gwvideo", file.take());
    };

    FAssetProxy proxy(withTrackName(1023));
    proxy.start(0);
    EXPECT_EQ(pictureOf(proxy), pictureOf(*loadPixmap("a.jpg", jpeg)));
    proxy.start(1);
    EXPECT_EQ(pictureOf(proxy), pictureOf(*loadPixmap("a.j32", jpeg32)));
    EXPECT_THAT([&] { withTrackName(1024)->ensureLoaded(); }, failsWith("A track's name is too long"));
}

// A record of frame 0 again is 17 bytes long, the types without an image are empty, and a change shows the picture
// before only where its alpha is exactly 1.
TEST_F(GWVideoTest, EachKindOfRecordGivesItsFrame)
{
    const TrimRecord whole{{0, 0}, {2, 2}};
    Bitmap red({2, 2}), change({2, 2});
    std::ranges::fill(red.pixels, FColor::rgba(255, 0, 0));
    change.pixels = {FColor::rgba(0, 255, 0, 1), FColor::rgba(0, 0, 255, 0), FColor::rgba(0, 255, 0, 2),
                     FColor::rgba(0, 0, 255)};
    const Bytes changePng = writePng(change, whole);
    Bitmap changed = pictureOf(*loadPixmap("a.png", changePng));
    changed.at(0, 0) = red.at(0, 0);

    BigEndianWriter file;
    for (const int value : {8, 7, 10, /* no tracks */ 0, /* one key frame */ 1, 0, 28})
        file.writeInt32(value);
    file.writeByte(0x10);
    file.writeBytes(writePng(red, whole));
    file.writeByte(0x00);
    file.writeBytes(Bytes(16, 0xEE));
    file.writeByte(0x18);
    file.writeBytes(changePng);
    file.writeBytes(Bytes{0x0F, 0x13, 0x17, 0x1F});
    const Bitmap expected[] = {red, red, changed, {}, {}, {}, {}};

    for (const unsigned flags : {0u, unsigned{FAsset::k_streamed}}) {
        FAssetProxy proxy(makeAsset<FVideoAsset>("a.gwvideo", file.bytes(), flags));
        for (const int frame : {0, 1, 2, 3, 4, 5, 6, 2, 0, 6}) {
            proxy.start(frame);
            EXPECT_EQ(pictureOf(proxy), expected[frame]) << flags << ' ' << frame;
        }
    }
}

TEST_F(GWVideoTest, ItsHeaderIsNotTrusted)
{
    constexpr int k_firstRecord = 44;
    const struct {
        int offset;
        int value;
        const char* text; ///< None when the file loads.
    } cases[] = {
        {3, 9, "version (9) == 8"},
        {5, 2, "numberOfFrames (131088)"},
        {7, k_frameCount + 1, "val != eof"},
        {11, 0, "m_framePerSecond (0)"},
        {11, 101, "m_framePerSecond (101)"},
        {11, 1, nullptr},
        {11, 100, nullptr},
        {19, 251, "numberOfKeyFrames (251)"},
        {19, 250, "key frame's number"},
        {23, 1, "key frame's number"},
        {39, k_frameCount, "key frame's number"},
        {39, 7, "key frame's number"},
        {32, 1, "key frame's offset"},
        {35, m_file[35] ^ 1, "key frame's offset"},
        {k_firstRecord, 0x00, "first frame has no picture"},
        {k_firstRecord, 0x18, "cannot be a delta"},
        {k_firstRecord, 'A', "Unsupported type (A) & 0xf0"},
        {k_firstRecord, 0x20, "Unsupported type ( ) & 0xf0"},
        // No image loader reads what these two would carry.
        {k_firstRecord, 0x01, "Unsupported type (\x01)"},
        {k_firstRecord, 0x02, "Unsupported type (\x02)"},
    };
    for (const auto& [offset, value, text] : cases) {
        Bytes file = m_file;
        file[offset] = static_cast<std::uint8_t>(value);
        const auto load = [&] { makeAsset<FVideoAsset>("a.gwvideo", file)->ensureLoaded(); };
        if (text)
            EXPECT_THAT(load, failsWith(text));
        else
            EXPECT_NO_THROW(load()) << offset << ' ' << value;
    }
    // Two key frames at one record: a streamed video, which reads the records only as it needs them, still sees it.
    Bytes shared = m_file;
    std::copy_n(shared.begin() + 32, 4, shared.begin() + 40);
    EXPECT_THAT([&] { makeAsset<FVideoAsset>("a.gwvideo", shared, FAsset::k_streamed)->ensureLoaded(); },
                failsWith("key frame's offset"));

    // As many frames as a file may name are looked for until the file ends.
    Bytes most = m_file;
    std::ranges::copy(Bytes{0x00, 0x01, 0x86, 0xA0}, most.begin() + 4);
    EXPECT_THAT([&] { makeAsset<FVideoAsset>("a.gwvideo", most)->ensureLoaded(); }, failsWith("val != eof"));
    most[7] = 0xA1;
    EXPECT_THAT([&] { makeAsset<FVideoAsset>("a.gwvideo", most)->ensureLoaded(); },
                failsWith("numberOfFrames (100001) >= 0 && numberOfFrames <= 100000"));
}

} // namespace
