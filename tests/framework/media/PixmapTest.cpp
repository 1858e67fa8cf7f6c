#include "framework/graphics/FMaterial.h"
#include "framework/media/FCursor.h"
#include "framework/media/FDataBuffer.h"
#include "framework/media/MediaTest.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/image/Yuv.h"

#include <thread>

using testing::ElementsAre;

namespace {

using PixmapTest = MediaTest;

TEST(PixelFormatTest, StoresAndReadsBackWithEachFormatsArithmetic)
{
    const struct {
        PixelFormatId id;
        std::uint32_t written;
        Bytes stored; ///< Two pixels, of which the second was written.
        std::uint32_t read;
    } cases[] = {
        {k_pixelMono1, 0x00000001, {0x40}, 0xFFFFFFFF},
        {k_pixelMono1, 0xFF000000, {0x00}, 0x00000000},
        {k_pixelGray4, 0xFFFFFFFF, {0xF0}, 0xFFFFFFFF},
        {k_pixelGray4, 0xFF00FF00, {0xA0}, 0xAAAAAAAA},
        {k_pixelGray8, 0xFFFFFFFF, {0, 255}, 0xFFFFFFFF},
        {k_pixelGray8, 0xFF00FFFF, {0, 200}, 0xC8C8C8C8}, // 200.77, truncated
        {k_pixelGray8B, 0xFFFF0000, {0, 54}, 0x36363636},
        {k_pixelRgb24, 0x04010203, {0, 0, 0, 1, 2, 3}, 0xFF010203},
        {k_pixelRgba32, 0x04010203, {0, 0, 0, 0, 1, 2, 3, 4}, 0x04010203},
        {k_pixelBgra32, 0x04010203, {0, 0, 0, 0, 3, 2, 1, 4}, 0x04010203},
        {k_pixelRgb5a3, 0xF0FF0C04, {0, 0, 0x21, 0xFC}, 0xFFFF0808},
        {k_pixelRgb5a3, 0xEFFF1808, {0, 0, 0x11, 0x7F}, 0xFFFF1111},
        {k_pixelRgb5a3, 0x50000000, {0, 0, 0, 0x30}, 0x6D000000},
        {k_pixelRgb5a3, 0x4F000000, {0, 0, 0, 0x00}, 0x00000000},
        {k_pixelRgb5a3, 0x01000000, {0, 0, 0, 0x10}, 0x24000000},
        {k_pixelRgba64, 0xFF000180, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 128, 128, 255, 255}, 0xFE00007F},
        {k_pixelRgbaFloat, 0xFF000180, {}, 0xFF000180},
        {k_pixelRaw8C, 0xFFFFFFFF, {0, 0}, 0},
    };
    for (const auto& [id, written, stored, read] : cases) {
        SCOPED_TRACE(fmt::format("format {}, {:08X}", int{id}, written));
        const PixelFormat& format = *findPixelFormat(id);
        Bytes row(format.bytesFor(2));
        format.writeBgra(FColor::fromArgb(written), row.data(), 1);
        EXPECT_TRUE(stored.empty() || row == stored) << testing::PrintToString(row);
        EXPECT_EQ(format.readBgra(row.data(), 1), FColor::fromArgb(read));
    }
    // A float is truncated, and only the low eight bits of what it makes are kept.
    const float channels[] = {0.5f, 2.0f, 0.999f, 1.0f};
    EXPECT_EQ(findPixelFormat(k_pixelRgbaFloat)->readBgra(reinterpret_cast<const std::uint8_t*>(channels), 0),
              FColor::rgba(127, 254, 254, 255));
    // A byte is stored through the single-precision reciprocal of 255: 127 gives 0x3EFEFF00, one unit in the last
    // place above the float nearest to 127 / 255.
    Bytes floats(16);
    findPixelFormat(k_pixelRgbaFloat)->writeBgra(FColor::rgba(127, 127, 127, 127), floats.data(), 0);
    EXPECT_EQ(Bytes(floats.begin(), floats.begin() + 4), (Bytes{0x00, 0xFF, 0xFE, 0x3E}));
    // Read for a pointer picture, the bytes come red first.
    const Bytes bgra{3, 2, 1, 4};
    EXPECT_EQ(findPixelFormat(k_pixelBgra32)->readRgba(bgra.data(), 0), (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(findPixelFormat(k_pixelNone), nullptr);
    EXPECT_EQ(findPixelFormat(PixelFormatId{14}), nullptr);
}

TEST(PixelFormatTest, APixelSharingAByteLeavesItsNeighboursAsTheyWere)
{
    const PixelFormat& mono = *findPixelFormat(k_pixelMono1);
    Bytes bits{0x00};
    mono.writeBgra(k_white, bits.data(), 0);
    mono.writeBgra(k_white, bits.data(), 7);
    EXPECT_EQ(bits, Bytes{0x81});
    mono.writeBgra(k_black, bits.data(), 0);
    EXPECT_EQ(bits, Bytes{0x01});

    const PixelFormat& gray = *findPixelFormat(k_pixelGray4);
    Bytes nibbles{0xF3};
    EXPECT_EQ(gray.readBgra(nibbles.data(), 0), FColor::rgba(51, 51, 51, 51));
    EXPECT_EQ(gray.readBgra(nibbles.data(), 1), k_white);
    gray.writeBgra(FColor::rgba(0, 0, 0, 255), nibbles.data(), 1);
    EXPECT_EQ(nibbles, Bytes{0x03});
    gray.writeBgra(FColor::rgba(255, 255, 255, 0), nibbles.data(), 0);
    EXPECT_EQ(nibbles, Bytes{0x0F});
}

TEST(YuvTest, ConvertsBothRangesAndCountsChromaRowsFromTheBottom)
{
    const auto convert = [](FSize size, const Bytes& y, const Bytes& u, const Bytes& v, YuvRange range,
                            int factor = 2) {
        PixelRecord out = PixelRecord::allocate(size);
        const YuvPlanes planes{size,  y.data(), u.data(), v.data(), size.width, (size.width + factor - 1) / factor,
                               factor};
        if (range == YuvRange::k_full)
            convertYuvToBgraFullRange(planes, out.pixels.data(), out.pitch);
        else
            convertYuvToBgra(planes, range, out.pixels.data(), out.pitch);
        return toBitmap(out).pixels;
    };
    EXPECT_THAT(convert({3, 1}, {16, 235, 255}, {128, 128}, {128, 128}, YuvRange::k_video),
                ElementsAre(k_black, FColor::rgba(254, 254, 254), k_white));

    const FColor red = FColor::rgba(255, 109, 200);
    EXPECT_THAT(convert({1, 3}, {255, 200, 200}, {128, 128}, {128, 255}, YuvRange::k_full),
                ElementsAre(k_white, red, red));
    EXPECT_THAT(convert({5, 1}, {0, 0, 0, 255, 200}, {128, 128}, {128, 255}, YuvRange::k_full, 4),
                ElementsAre(k_black, k_black, k_black, k_white, red));

    // Each of these lies where one unit more or less in a coefficient would change a channel.
    EXPECT_THAT(
        convert({5, 1}, {32, 106, 93, 178, 24}, {253, 197, 170, 41, 95}, {1, 68, 36, 69, 156}, YuvRange::k_video, 1),
        ElementsAre(FColor::rgba(0, 72, 255), FColor::rgba(8, 126, 244), FColor::rgba(0, 148, 174),
                    FColor::rgba(94, 255, 13), FColor::rgba(53, 0, 0)));
    EXPECT_THAT(convert({2, 1}, {187, 91}, {167, 238}, {84, 110}, YuvRange::k_full, 1),
                ElementsAre(FColor::rgba(125, 205, 255), FColor::rgba(65, 65, 255)));
    // Planes that no decoder makes are left alone.
    EXPECT_THAT(convert({3, 1}, {16, 235, 255}, {128}, {128}, YuvRange::k_video, 3), testing::Each(FColor()));
}

// Each chroma sample of a decoded frame covers the luma from the frame's top left, wherever the picture starts.
TEST(YuvTest, ConvertsAFramesPlanesWithChromaPairedFromTheTop)
{
    const auto reds = [](FPoint phase) {
        const FSize size{3, 3};
        const Bytes y(9, 100), u(4, 128), v{128, 160, 192, 224};
        PixelRecord out = PixelRecord::allocate(size);
        convertYuvToBgraFromTop({size, y.data(), u.data(), v.data(), 3, 2, 2}, YuvRange::k_full, out.pixels.data(),
                                out.pitch, phase);
        std::vector<int> result;
        for (const FColor pixel : toBitmap(out).pixels)
            result.push_back(pixel.r);
        return result;
    };
    EXPECT_THAT(reds({0, 0}), ElementsAre(100, 100, 144, 100, 100, 144, 189, 189, 234));
    EXPECT_THAT(reds({1, 1}), ElementsAre(100, 144, 144, 189, 234, 234, 189, 234, 234));
    EXPECT_THAT(reds({0, 1}), ElementsAre(100, 100, 144, 189, 189, 234, 189, 189, 234));
}

TEST_F(PixmapTest, ReadPixelsClipsConvertsAndFillsWhatIsTrimmed)
{
    const Bitmap image = makeBusyPicture({4, 3});
    const auto pixmap = loadPixmap("a.png", writePng(image, TrimRecord{{2, 1}, {8, 6}}));
    const Bitmap whole = pictureOf(*pixmap);
    ASSERT_EQ(whole.cropped({2, 1, 6, 4}), image);

    for (const PixelFormatId format : {k_pixelBgra32, k_pixelRgba32}) {
        for (const FRect area : {FRect{2, 1, 6, 4}, FRect{3, 2, 5, 4}, FRect{1, 2, 4, 5}, FRect{0, 0, 8, 6}}) {
            PixelRecord target = PixelRecord::allocate(area.size(), format);
            pixmap->readPixels({target.pixels, target.size, format}, area);
            EXPECT_EQ(toBitmap(target), whole.cropped(area));
        }
        // What does not fit is dropped from the top and the right.
        PixelRecord small = PixelRecord::allocate({3, 3}, format);
        pixmap->readPixels({small.pixels, small.size, format}, {2, 1, 6, 4}, {1, 1});
        Bitmap expected({3, 3});
        for (int y = 0; y < 2; ++y) {
            for (int x = 1; x < 3; ++x)
                expected.at(x, y) = image.at(x - 1, y + 1);
        }
        EXPECT_EQ(toBitmap(small), expected);
    }
}

// The graphics may let the pixels go on their own thread as soon as a read has decoded them again.
TEST_F(PixmapTest, ReadPixelsKeepsThePixelsThatItDecodesAgainUntilItHasCopiedThem)
{
    const Bitmap image = makeBusyPicture({2048, 1024});
    const auto pixmap = loadPixmap("a.png", writePng(image));
    const PixelRecord decoded = pixmap->pixelData();
    std::thread graphics;
    pixmap->decodesAgainBy([&] {
        if (!graphics.joinable())
            graphics = std::thread([&] { pixmap->letPixelsGo(); });
        return decoded;
    });
    pixmap->setMaterial(makeHandle<FMaterial>());
    pixmap->letPixelsGo();
    ASSERT_TRUE(pixmap->havePixelsGone());

    for (const PixelFormatId format : {k_pixelBgra32, k_pixelRgba32}) {
        PixelRecord target = PixelRecord::allocate(image.size, format);
        pixmap->readPixels({target.pixels, target.size, format}, FRect::at({0, 0}, image.size));
        graphics.join();
        EXPECT_TRUE(pixmap->havePixelsGone());
        EXPECT_EQ(toBitmap(target), image);
    }
}

// A row of pixels smaller than a byte need not start on one, so they are copied one by one.
TEST_F(PixmapTest, ReadPixelsPutsPixelsSmallerThanAByteInPlace)
{
    const struct {
        PixelFormatId format;
        Bytes stored;
        Bytes copied;
    } cases[] = {
        {k_pixelMono1, {0b1011'0001, 0b1111'0000}, {0b0100'0100, 0}},
        // Gray levels 1 to 8, the even pixel of each pair in the low nibble.
        {k_pixelGray4, {0x21, 0x43, 0x65, 0x87, 0, 0, 0, 0}, {0x40, 0x65, 0x87, 0, 0, 0, 0, 0}},
    };
    for (const auto& [format, stored, copied] : cases) {
        PixelRecord record = PixelRecord::allocate({16, 1}, format);
        record.pixels = stored;
        FPixmap pixmap(std::move(record));
        Bytes target(copied.size());
        pixmap.readPixels({target, {16, 1}, format}, {3, 0, 8, 1}, {1, 0});
        EXPECT_EQ(target, copied) << int{format};
    }
}

TEST_F(PixmapTest, AMaskedCopyTakesTheKeyedPixelsAndCopyAlphaOnlyTheAlpha)
{
    // One row of four, the last three stored in `other`.
    const auto block = [](FSize size, const std::vector<std::uint32_t>& colors) {
        PixelRecord record = PixelRecord::allocate(size);
        std::memcpy(record.pixels.data(), colors.data(), 4 * colors.size());
        return record;
    };
    const auto row = [&](const std::vector<std::uint32_t>& colors) {
        return block({static_cast<int>(colors.size()), 1}, colors);
    };
    const auto pixels = [](FPixmap& pixmap) {
        std::vector<std::uint32_t> colors(4);
        for (int x = 0; x < 4; ++x)
            colors[x] = pixmap.getPixel(x, 0).argb();
        return colors;
    };
    const auto other = makeHandle<FPixmap>();
    other->setTrimmedPixels(row({0xFF0000AA, 0xFF0000BB, 0xFF0000CC}), {{1, 0}, {4, 1}});
    for (const auto& [key, changed] :
         {std::pair{1, std::vector<std::uint32_t>{0x01000011, 0xFF0000AA, 0xC8000033, 0xFF0000CC}},
          {200, {0x01000011, 0x01000022, 0xFF0000BB, 0x01000044}}}) {
        FPixmap pixmap(row({0x01000011, 0x01000022, 0xC8000033, 0x01000044}));
        pixmap.maskedCopy(*other, static_cast<std::uint8_t>(key));
        EXPECT_EQ(pixels(pixmap), changed) << key;
    }
    // And a column of two, of which `upper` stores only the top pixel.
    const auto upper = makeHandle<FPixmap>();
    upper->setTrimmedPixels(row({0xFF0000AA}), {{0, 0}, {1, 2}});
    FPixmap column(block({1, 2}, {0x01000011, 0x01000022}));
    column.maskedCopy(*upper, 1);
    EXPECT_EQ(column.getPixel(0, 0).argb(), 0x01000011U);
    EXPECT_EQ(column.getPixel(0, 1).argb(), 0xFF0000AAU);

    FPixmap colour(row({0xFF112233, 0x80445566, 0x00778899, 0x10AABBCC}));
    FPixmap alpha(row({0x00FFFFFF, 0xFF000000, 0x42123456, 0x10000000}));
    colour.copyAlpha(alpha);
    EXPECT_THAT(pixels(colour), ElementsAre(0x00112233, 0xFF445566, 0x42778899, 0x10AABBCC));
    colour.copyAlpha(*makeHandle<FPixmap>());
    EXPECT_THAT(pixels(colour), ElementsAre(0x00112233, 0xFF445566, 0x42778899, 0x10AABBCC));
}

TEST_F(PixmapTest, AChangeTakesAPrivateCopyEvenOfASourceThatNobodyElseHolds)
{
    const Bitmap image = makeBusyPicture({3, 2});
    FPixmap pixmap;
    pixmap.setSourcePixmap(loadPixmap("a.png", writePng(image)));
    EXPECT_NE(&pixmap.rootPixmap(), &pixmap);
    EXPECT_EQ(pixmap.getPivot(), (FPointF{1.5f, 1}));

    pixmap.setPivot(2, 0);
    EXPECT_EQ(&pixmap.rootPixmap(), &pixmap);
    EXPECT_EQ(pictureOf(pixmap), image);
    EXPECT_EQ(pixmap.getPivot(), (FPointF{2, 0}));

    // Nor does what becomes of a source that is held elsewhere reach a copy taken from it.
    const auto source = loadPixmap("b.png", writePng(image));
    FPixmap copy;
    copy.setSourcePixmap(source);
    EXPECT_EQ(copy.getSize(), image.size);
    copy.setScale(2);
    source->copyAlpha(*loadPixmap("c.png", writePng(Bitmap(image.size))));
    source->setScale(3);
    EXPECT_EQ(pictureOf(copy), image);
    EXPECT_EQ(copy.getScale(), 2);
}

TEST_F(PixmapTest, TheMaterialGoesWithThePixelsAndTheDescriptionStays)
{
    const auto pixmap = makeAsset<FPixmap>("a.png", writePng(makeBusyPicture({8, 8})));
    const Bytes description{1, 0, 0xFF, 0xFD, 0, 7};
    BigEndianReader reader(description);
    pixmap->readDescription(reader);

    // Stands in for a material, which only the renderer can make.
    const auto owner = makeHandle<int>();
    pixmap->setMaterial({owner, nullptr});
    pixmap->copyAlpha(*loadPixmap("b.png", writePng(Bitmap({8, 8}))));
    EXPECT_EQ(owner.use_count(), 1);

    pixmap->setMaterial({owner, nullptr});
    pixmap->unload();
    EXPECT_EQ(owner.use_count(), 1);
    EXPECT_EQ(pixmap->rootPixelRecord().format, k_pixelNone);

    EXPECT_EQ(pictureOf(*pixmap), makeBusyPicture({8, 8}));
    EXPECT_EQ(pixmap->getPivot(), (FPointF{-3, 7}));
    EXPECT_TRUE(pixmap->isPixelHitTest());

    // A copy taken on a change keeps the flag, which only a 1 turns on.
    FPixmap copy;
    copy.setSourcePixmap(pixmap);
    copy.setPivot(0, 0);
    ASSERT_EQ(&copy.rootPixmap(), &copy);
    EXPECT_TRUE(copy.isPixelHitTest());
    const Bytes other{2, 0, 0, 0, 0, 0};
    BigEndianReader otherReader(other);
    copy.readDescription(otherReader);
    EXPECT_FALSE(copy.isPixelHitTest());
}

TEST_F(PixmapTest, APngIsMeasuredFromItsFileAndDecodedOnlyWhenItsPixelsAreRead)
{
    const Bytes file = writePng(makeBusyPicture({2, 3}), TrimRecord{{15, 1}, {17, 4}});
    const auto pixmap = makeAsset<FPixmap>("a.png", file);
    EXPECT_TRUE(pixmap->hasPixels());
    EXPECT_EQ(pixmap->getSize(), (FSize{17, 4}));
    EXPECT_FALSE(pixmap->isReady());
    EXPECT_EQ(pictureOf(*pixmap).size, (FSize{17, 4}));
    EXPECT_EQ(pixmap->getSize(), (FSize{17, 4}));

    // Another file, named in its place, is measured anew.
    pixmap->setFile(makeMemoryFile("b.png", writePng(Bitmap({5, 6}))));
    EXPECT_EQ(pixmap->getSize(), (FSize{5, 6}));
    EXPECT_FALSE(pixmap->isReady());

    // Only a file's chunks are read, so broken pixels fail where they are decoded.
    Bytes brokenPixels = file;
    brokenPixels[file.size() - 40] ^= 0xFF;
    const auto broken = makeAsset<FPixmap>("broken.png", brokenPixels);
    EXPECT_EQ(broken->getSize(), (FSize{17, 4}));
    EXPECT_THAT([&] { broken->getPixel(0, 0); }, failsWith("broken.png"));
    Bytes brokenHeader = file;
    brokenHeader[19] = 0;
    EXPECT_THAT([&] { makeAsset<FPixmap>("header.png", brokenHeader)->getSize(); }, failsWith("header.png"));

    const Bytes jpeg = cjpeg(makeBusyPicture({4, 2}));
    const auto measured = makeAsset<FPixmap>("a.jpg", jpeg);
    EXPECT_EQ(measured->getSize(), (FSize{4, 2}));
    EXPECT_TRUE(measured->isReady());
    // Given its file, a picture is decoded at once unless its flags put that off.
    const auto deferred = makeHandle<FPixmap>(makeMemoryFile("b.jpg", jpeg), FAsset::k_loadOnUse);
    EXPECT_FALSE(deferred->isReady());
    EXPECT_EQ(pictureOf(*deferred), pictureOf(*measured));
}

TEST_F(PixmapTest, AFileOfAnotherKindFailsIfGivenAndStaysEmptyIfOnlyNamed)
{
    for (const std::string name : {"a.ppm", "a.PNG", "a.gif"}) {
        EXPECT_THAT([&] { loadPixmap(name, {}); }, failsWith("Pixmap? " + name));
        EXPECT_FALSE(makeAsset<FPixmap>(name, {})->hasPixels());
    }
}

// The colours and the alpha of the picture pass unchanged, and the pivot is cut to whole pixels.
TEST_F(PixmapTest, ACursorIsTheUprightPictureWithItsHotspotInside)
{
    Bitmap picture({2, 1});
    picture.at(0, 0) = FColor::rgba(0x10, 0x20, 0x30, 0x80);
    picture.at(1, 0) = FColor::rgba(0x40, 0x50, 0x60, 0x7F);
    const auto pixmap = loadPixmap("a.png", writePng(picture, TrimRecord{{15, 1}, {17, 4}}));
    pixmap->setPivot(40, -2);
    const auto cursor = FCursor::createFromImage(pixmap);

    std::vector<std::uint32_t> expected(32 * 32);
    expected[32 + 15] = 0x80102030;
    expected[32 + 16] = 0x7F405060;
    EXPECT_EQ(cursor->image()->pixels, expected);
    EXPECT_EQ(cursor->image()->hotspot, (FPoint{31, 0}));
    pixmap->setPivot(3, 2);
    EXPECT_EQ(FCursor::createFromImage(pixmap)->image()->hotspot, (FPoint{3, 2}));
    // The middle of a picture of odd sides lies between pixels, and the hotspot is the pixel before it.
    EXPECT_EQ(FCursor::createFromImage(loadPixmap("c.png", writePng(Bitmap({7, 5}))))->image()->hotspot,
              (FPoint{3, 2}));
    // One that shows another is the other's picture.
    const auto shown = makeHandle<FPixmap>();
    shown->setSourcePixmap(pixmap);
    EXPECT_EQ(FCursor::createFromImage(shown)->image()->pixels, expected);

    for (const auto& [image, side] : {std::pair{FSize{8, 8}, 8}, {{9, 1}, 16}, {{16, 16}, 16}}) {
        EXPECT_EQ(FCursor::createFromImage(loadPixmap("b.png", writePng(Bitmap(image))))->image()->size,
                  (FSize{side, side}));
    }
    EXPECT_EQ(FCursor::createDefault()->image(), nullptr);
}

// A picture made from its pixels has nothing to read them again from, so it keeps them.
TEST_F(PixmapTest, APictureMadeFromItsPixelsKeepsThemThroughAnUnload)
{
    const auto pixmap = makeHandle<FPixmap>(PixelRecord::allocate({2, 2}));
    pixmap->unload(true);
    EXPECT_TRUE(pixmap->isReady());
    EXPECT_TRUE(pixmap->hasPixels());
}

TEST_F(PixmapTest, ADataBufferIsTheWholeFileAgainAfterAnUnload)
{
    const auto buffer = service<FDataLoaderModule>().createFromStream(makeMemoryStream({1, 2, 3}));
    buffer->unload();
    EXPECT_EQ(toBytes(buffer->bytes()), (Bytes{1, 2, 3}));
}

} // namespace
