#include "framework/media/FCursor.h"
#include "framework/media/FDataBuffer.h"
#include "framework/media/MediaTest.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/image/Yuv.h"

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
    EXPECT_EQ(findPixelFormat(k_pixelNone), nullptr);
    EXPECT_EQ(findPixelFormat(PixelFormatId{14}), nullptr);
}

TEST(YuvTest, ConvertsBothRangesAndCountsChromaRowsFromTheBottom)
{
    const auto convert = [](FSize size, const Bytes& y, const Bytes& u, const Bytes& v, YuvRange range,
                            int factor = 2) {
        PixelRecord out = PixelRecord::allocate(size);
        convertYuvToBgra({size, y.data(), u.data(), v.data(), size.width, (size.width + factor - 1) / factor, factor},
                         range, out.pixels.data(), out.pitch);
        return toBitmap(out).pixels;
    };
    EXPECT_THAT(convert({3, 1}, {16, 235, 255}, {128, 128}, {128, 128}, YuvRange::k_video),
                ElementsAre(k_black, FColor::rgba(254, 254, 254), k_white));

    const FColor red = FColor::rgba(255, 109, 200);
    EXPECT_THAT(convert({1, 3}, {255, 200, 200}, {128, 128}, {128, 255}, YuvRange::k_full),
                ElementsAre(k_white, red, red));
    EXPECT_THAT(convert({5, 1}, {0, 0, 0, 255, 200}, {128, 128}, {128, 255}, YuvRange::k_full, 4),
                ElementsAre(k_black, k_black, k_black, k_white, red));
}

TEST_F(PixmapTest, ReadPixelsClipsConvertsAndFillsWhatIsTrimmed)
{
    const Bitmap image = makeBusyPicture({4, 3});
    const auto pixmap = loadPixmap("a.png", writePng(image, TrimRecord{{2, 1}, {8, 6}}));
    const Bitmap whole = pictureOf(*pixmap);
    ASSERT_EQ(whole.cropped({2, 1, 6, 4}), image);

    for (const PixelFormatId format : {k_pixelBgra32, k_pixelRgba32}) {
        for (const FRect area : {FRect{2, 1, 6, 4}, FRect{3, 2, 5, 4}, FRect{0, 0, 8, 6}}) {
            PixelRecord target = PixelRecord::allocate(area.size(), format);
            pixmap->readPixels({target.pixels, target.size, format}, area);
            EXPECT_EQ(toBitmap(target), whole.cropped(area));
        }
        // What does not fit is dropped from the top and the right.
        PixelRecord small = PixelRecord::allocate({3, 3}, format);
        pixmap->readPixels({small.pixels, small.size, format}, {2, 1, 6, 4}, {1, 1});
        EXPECT_EQ(toBitmap(small).cropped({1, 0, 3, 2}), image.cropped({0, 1, 2, 3}));
        EXPECT_EQ(small.getPixel(0, 0), k_transparent);
    }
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

TEST_F(PixmapTest, ACursorIsTheUprightPictureWithItsHotspotInside)
{
    const auto pixmap = loadPixmap("a.png", writePng(Bitmap({2, 1}, k_white), TrimRecord{{15, 1}, {17, 4}}));
    pixmap->setPivot(40, -2);
    const auto cursor = FCursor::createFromImage(pixmap);

    std::vector<std::uint32_t> expected(32 * 32);
    expected[32 + 15] = expected[32 + 16] = k_white.argb();
    EXPECT_EQ(cursor->image()->pixels, expected);
    EXPECT_EQ(cursor->image()->hotspot, (FPoint{31, 0}));

    EXPECT_EQ(FCursor::createFromImage(loadPixmap("b.png", writePng(Bitmap({8, 8}))))->image()->size, (FSize{8, 8}));
    EXPECT_EQ(FCursor::createDefault()->image(), nullptr);
}

TEST_F(PixmapTest, ADataBufferIsTheWholeFileAgainAfterAnUnload)
{
    const auto buffer = service<FDataLoaderModule>().createFromStream(makeMemoryStream({1, 2, 3}));
    buffer->unload();
    EXPECT_EQ(toBytes(buffer->bytes()), (Bytes{1, 2, 3}));
}

} // namespace
