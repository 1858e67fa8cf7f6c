#include "framework/core/FMessageTable.h"
#include "framework/files/ByteWriter.h"
#include "framework/media/MediaTest.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/media/image/Png.h"

#include <png.h>

#include <map>
#include <numeric>

namespace {

class ImageFileTest : public MediaTest {
protected:
    static Bitmap decodeJpeg(const Bytes& file) { return pictureOf(*loadPixmap("a.jpg", file)); }

    Bitmap djpeg(const Bytes& file, FSize size) const
    {
        folder().write("in.jpg", file);
        folder().run("djpeg -nosmooth -pnm -outfile out.ppm in.jpg");
        const Bytes ppm = folder().read("out.ppm");
        Bitmap picture(size);
        const std::uint8_t* rgb = ppm.data() + ppm.size() - 3 * picture.pixels.size();
        for (FColor& pixel : picture.pixels) {
            pixel = FColor::rgba(rgb[0], rgb[1], rgb[2]);
            rgb += 3;
        }
        return picture;
    }

    const Bitmap m_image = makeBusyPicture({37, 22});
};

std::size_t findMarker(const Bytes& jpeg, std::uint8_t marker, std::size_t from = 0)
{
    const ByteView rest = ByteView(jpeg).subspan(from);
    return from + static_cast<std::size_t>(std::ranges::search(rest, Bytes{0xFF, marker}).begin() - rest.begin());
}

/// A segment of one Huffman table with these counts of codes by length, and values 0, 1 and so on.
Bytes huffmanTable(std::uint8_t classAndSlot, const Bytes& counts)
{
    BigEndianWriter segment;
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    segment.writeInt16(0xFFC4);
    segment.writeInt16(2 + 17 + total);
    segment.writeByte(classAndSlot);
    Bytes lengths = counts;
    lengths.resize(16);
    segment.writeBytes(lengths);
    for (int value = 0; value < total; ++value)
        segment.writeByte(value);
    return segment.take();
}

/// Bits of a scan, highest first, with a zero stuffed after each 0xFF.
class ScanWriter {
public:
    void write(unsigned value, int length)
    {
        for (int bit = length - 1; bit >= 0; --bit) {
            m_byte = m_byte << 1 | (value >> bit & 1);
            if (++m_count == 8) {
                m_bytes.push_back(static_cast<std::uint8_t>(m_byte));
                if (m_byte == 0xFF)
                    m_bytes.push_back(0);
                m_byte = m_count = 0;
            }
        }
    }
    /// Fills the last byte with ones.
    ByteView finish()
    {
        while (m_count > 0)
            write(1, 1);
        return m_bytes;
    }

private:
    Bytes m_bytes;
    unsigned m_byte = 0;
    int m_count = 0;
};

/// A JPEG of flat blocks, for what cjpeg will not make: its luma is sampled `factor` times each way to one chroma
/// sample, and 4 makes more blocks to an MCU than the standard lets one scan have. Each luma block has the level that
/// `luma`(block) gives, and each square of 32 x 32 pixels the chroma that `chroma`(square) gives.
///
/// The levels are quantized by 1, so that the DC differences of levels from 0 to 255 need up to 11 bits; their codes
/// take one length each from 5 to 16, the longest for the largest, and those of 12 to 15 bits, which only levels far
/// beyond white or black need, lengths 1 to 4. The AC table has only the end of block.
Bytes writeFlatJpeg(FSize size, int factor, const std::function<int(FPoint)>& luma,
                    const std::function<std::array<int, 2>(FPoint)>& chroma)
{
    BigEndianWriter file;
    file.writeInt16(0xFFD8);
    file.writeInt16(0xFFDB);
    file.writeInt16(2 + 2 * 65);
    for (const int slot : {0, 1}) {
        file.writeByte(slot);
        file.writeBytes(Bytes(64, 1));
    }
    file.writeInt16(0xFFC0);
    file.writeInt16(17);
    file.writeByte(8);
    file.writeInt16(size.height);
    file.writeInt16(size.width);
    file.writeByte(3);
    for (const auto [id, sampling, slot] : {std::array{1, factor * 17, 0}, {2, 0x11, 1}, {3, 0x11, 1}})
        file.writeBytes(
            Bytes{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(sampling), static_cast<std::uint8_t>(slot)});
    const Bytes dcValues{12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    file.writeInt16(0xFFC4);
    file.writeInt16(2 + 17 + 16 + 17 + 1);
    file.writeByte(0x00);
    file.writeBytes(Bytes(16, 1));
    file.writeBytes(dcValues);
    file.writeByte(0x10);
    file.writeByte(1);
    file.writeBytes(Bytes(15, 0));
    file.writeByte(0x00);
    file.writeInt16(0xFFDA);
    file.writeInt16(12);
    file.writeBytes(Bytes{3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});

    ScanWriter scan;
    std::array<int, 3> predictors{};
    const auto writeBlock = [&](int component, int level) {
        const int difference = 8 * (level - 128) - predictors[component];
        predictors[component] += difference;
        const int category = std::bit_width(static_cast<unsigned>(std::abs(difference)));
        const int length = category < 12 ? category + 5 : category - 11; // As the table's values lie.
        scan.write((1u << length) - 2, length);
        scan.write(difference < 0 ? difference + (1 << category) - 1 : difference, category);
        scan.write(0, 1);
    };
    const int mcuSide = 8 * factor;
    for (int y = 0; y < (size.height + mcuSide - 1) / mcuSide; ++y) {
        for (int x = 0; x < (size.width + mcuSide - 1) / mcuSide; ++x) {
            for (int row = 0; row < factor; ++row) {
                for (int column = 0; column < factor; ++column)
                    writeBlock(0, luma({x * factor + column, y * factor + row}));
            }
            const std::array<int, 2> levels = chroma({x * mcuSide / 32, y * mcuSide / 32});
            writeBlock(1, levels[0]);
            writeBlock(2, levels[1]);
        }
    }
    file.writeBytes(scan.finish());
    file.writeInt16(0xFFD9);
    return file.take();
}

/// A JPEG of one 8 x 8 MCU whose luma block has these coefficients, by their place in the zig-zag order, and whose
/// chroma is neutral. Every coefficient is quantized by `quantizer`. Each table holds only the symbols that the scan
/// uses, the first of them with a code of one bit, the next with two and so on.
Bytes writeOneBlockJpeg(const std::map<int, int>& coefficients, std::uint8_t quantizer = 1)
{
    const auto category = [](int value) {
        return static_cast<int>(std::bit_width(static_cast<unsigned>(std::abs(value))));
    };
    struct Coded {
        int symbol, coefficient;
    };
    std::vector<Coded> luma;
    for (int last = 0; const auto& [place, value] : coefficients) {
        luma.push_back({place == 0 ? category(value) : (place - last - 1) << 4 | category(value), value});
        last = place;
    }
    Bytes dcSymbols{static_cast<std::uint8_t>(luma.front().symbol), 0};
    Bytes acSymbols{0};
    for (const Coded& coded : std::span(luma).subspan(1))
        acSymbols.push_back(static_cast<std::uint8_t>(coded.symbol));

    BigEndianWriter file;
    file.writeInt16(0xFFD8);
    file.writeInt16(0xFFDB);
    file.writeInt16(2 + 65);
    file.writeByte(0);
    file.writeBytes(Bytes(64, quantizer));
    file.writeInt16(0xFFC0);
    file.writeInt16(17);
    file.writeBytes(Bytes{8, 0, 8, 0, 8, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    for (const auto& [tableClass, symbols] : {std::pair{0x00, dcSymbols}, {0x10, acSymbols}}) {
        file.writeInt16(0xFFC4);
        file.writeInt16(static_cast<int>(2 + 17 + symbols.size()));
        file.writeByte(tableClass);
        Bytes counts(16, 0);
        std::fill_n(counts.begin(), symbols.size(), 1);
        file.writeBytes(counts);
        file.writeBytes(symbols);
    }
    file.writeInt16(0xFFDA);
    file.writeInt16(12);
    file.writeBytes(Bytes{3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});

    ScanWriter scan;
    const auto writeCode = [&](const Bytes& symbols, int symbol) {
        const int index = static_cast<int>(std::ranges::find(symbols, symbol) - symbols.begin());
        scan.write((1u << (index + 1)) - 2, index + 1);
    };
    for (std::size_t i = 0; i < luma.size(); ++i) {
        const auto [symbol, coefficient] = luma[i];
        writeCode(i == 0 ? dcSymbols : acSymbols, symbol);
        const int size = category(coefficient);
        scan.write(coefficient < 0 ? coefficient + (1 << size) - 1 : coefficient, size);
    }
    writeCode(acSymbols, 0);
    for (int chroma = 0; chroma < 2; ++chroma) {
        writeCode(dcSymbols, 0);
        writeCode(acSymbols, 0);
    }
    file.writeBytes(scan.finish());
    file.writeInt16(0xFFD9);
    return file.take();
}

TEST_F(ImageFileTest, PngsOfAnotherProgramReadExactly)
{
    for (const std::string options : {"rgba", "rgb24", "pal8", "ya8", "rgba -flags +ildct", "gray", "monob"}) {
        SCOPED_TRACE(options);
        const Bytes file = ffmpeg(m_image, "-pix_fmt " + options + " a.png");
        Bitmap expected = fromBgra(m_image.size, ffmpeg("-i a.png -f rawvideo -pix_fmt bgra out.bgra"));
        if (options == "gray" || options == "monob") {
            for (FColor& pixel : expected.pixels)
                pixel = k_white.withAlpha(pixel.g);
        }
        EXPECT_EQ(difference(pictureOf(*loadPixmap("a.png", file)), expected), 0);
    }

    folder().write("deep.raw", Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0});
    const Bytes deep = ffmpeg("-f rawvideo -pix_fmt rgba64be -s 1x1 -i deep.raw deep.png");
    EXPECT_EQ(loadPixmap("deep.png", deep)->getPixel(0, 0), FColor::rgba(0x12, 0x56, 0x9A, 0xDE));
}

/// A PNG of two like rows, each stored as `row` gives it, written by libpng itself. Rows are put in order elsewhere.
struct PngRow {
    int width;
    int bitDepth;
    int colorType;
    Bytes row;
    std::vector<png_color> palette = {};
    Bytes paletteAlpha = {};
    std::optional<png_color_16> transparent = {};
    bool interlaced = false;
};

Bytes writeRawPng(const PngRow& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes file;
    png_set_write_fn(
        png, &file,
        [](png_structp writer, png_bytep bytes, std::size_t count) {
            auto& out = *static_cast<Bytes*>(png_get_io_ptr(writer));
            out.insert(out.end(), bytes, bytes + count);
        },
        nullptr);
    png_set_IHDR(png, info, image.width, 2, image.bitDepth, image.colorType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    if (!image.paletteAlpha.empty() || image.transparent)
        png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()),
                     image.transparent ? &*image.transparent : nullptr);
    png_write_info(png, info);
    Bytes rows = image.row;
    rows.insert(rows.end(), image.row.begin(), image.row.end());
    std::array<png_bytep, 2> pointers{rows.data(), rows.data() + image.row.size()};
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

TEST_F(ImageFileTest, EveryKindOfPngArrivesAsFourBytesWithItsTransparency)
{
    const std::vector<png_color> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const auto white = [](int alpha) { return k_white.withAlpha(alpha); };
    const struct {
        const char* name;
        PngRow png;
        std::vector<FColor> pixels;
    } cases[] = {
        {"2-bit palette with alpha",
         {4, 2, PNG_COLOR_TYPE_PALETTE, {0x1B}, palette, {0, 128}},
         {FColor::rgba(255, 0, 0, 0), FColor::rgba(0, 255, 0, 128), FColor::rgba(0, 0, 255), k_white}},
        {"1-bit palette",
         {2, 1, PNG_COLOR_TYPE_PALETTE, {0x40}, {palette[0], palette[1]}},
         {FColor::rgba(255, 0, 0), FColor::rgba(0, 255, 0)}},
        // A gray level is the alpha of white, also where a transparent level was marked.
        {"4-bit gray with a transparent level",
         {3, 4, PNG_COLOR_TYPE_GRAY, {0x05, 0xF0}, {}, {}, png_color_16{.gray = 5}},
         {white(0), white(85), white(255)}},
        {"16-bit gray", {2, 16, PNG_COLOR_TYPE_GRAY, {0x12, 0x34, 0xFF, 0xFF}}, {white(0x12), white(255)}},
        {"16-bit gray with alpha",
         {1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {0x80, 0x00, 0x40, 0xFF}},
         {FColor::rgba(0x80, 0x80, 0x80, 0x40)}},
        {"colour with a transparent colour",
         {2, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30, 10, 20, 31}, {}, {}, png_color_16{.red = 10, .green = 20, .blue = 30}},
         {FColor::rgba(10, 20, 30, 0), FColor::rgba(10, 20, 31)}},
        {"interlaced colour",
         {9,
          8,
          PNG_COLOR_TYPE_RGB,
          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27},
          {},
          {},
          {},
          true},
         {FColor::rgba(1, 2, 3), FColor::rgba(4, 5, 6), FColor::rgba(7, 8, 9), FColor::rgba(10, 11, 12),
          FColor::rgba(13, 14, 15), FColor::rgba(16, 17, 18), FColor::rgba(19, 20, 21), FColor::rgba(22, 23, 24),
          FColor::rgba(25, 26, 27)}},
    };
    for (const auto& [name, png, pixels] : cases) {
        SCOPED_TRACE(name);
        const auto pixmap = loadPixmap("a.png", writeRawPng(png));
        ASSERT_EQ(pixmap->getSize(), (FSize{png.width, 2}));
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < png.width; ++x)
                EXPECT_EQ(pixmap->getPixel(x, y), pixels[x]) << x << ' ' << y;
        }
    }
}

// A palette from outside takes the place of an 8-bit image's own colours, and its entries past 256 are not read. An
// image of fewer bits keeps its own.
TEST_F(ImageFileTest, AnOutsidePaletteTakesThePlaceOnlyOfAnEightBitImagesOwn)
{
    std::vector<PaletteEntry> outside(300, PaletteEntry{9, 9, 9, 0});
    outside[0] = {10, 20, 30, 0};
    outside[1] = {40, 50, 60, 0};
    const std::vector<png_color> own{{255, 0, 0}, {0, 255, 0}};
    const auto decode = [&](const PngRow& png) {
        const Bytes file = writeRawPng(png);
        BigEndianReader reader(file);
        const PixelRecord record = decodePng(reader, PngGray::k_asColor, outside);
        return std::pair(record.getPixel(0, 0), record.getPixel(1, 0));
    };
    EXPECT_EQ(decode({2, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}, own}),
              std::pair(FColor::rgba(10, 20, 30), FColor::rgba(40, 50, 60)));
    EXPECT_EQ(decode({2, 2, PNG_COLOR_TYPE_PALETTE, {0x40}, own, {0, 128}}),
              std::pair(FColor::rgba(0, 255, 0, 128), FColor::rgba(255, 0, 0, 0)));
}

TEST_F(ImageFileTest, APngThatEndsEarlySaysHowMuchWasLeft)
{
    Bytes file = writePng(m_image);
    file.pop_back();
    EXPECT_THAT([&] { loadPixmap("cut.png", file)->pixelData(); }, failsWith("sizeRead (3) == sizeToRead (4)"));
}

TEST_F(ImageFileTest, AnotherProgramReadsOurPng)
{
    folder().write("a.png", writePng(m_image));
    EXPECT_EQ(fromBgra(m_image.size, ffmpeg("-i a.png -f rawvideo -pix_fmt bgra out.bgra")), m_image);
}

TEST_F(ImageFileTest, ATrimRecordPlacesTheImage)
{
    const Bitmap image = makeBusyPicture({64, 64});
    const Bytes jpeg = cjpeg(image);
    const TrimRecord trim{{10, 20}, {100, 90}};
    // Also written by hand, so that our writer cannot agree with the reader on a mistake.
    BigEndianWriter byHand;
    byHand.writeBytes(writePng(image));
    for (const int value : {10, 20, 100, 90})
        byHand.writeInt32(value);
    const struct {
        const char* name;
        Bytes file;
        FPointF pivot;
    } cases[] = {{"a.png", writePng(image, trim), {50, 45}},
                 {"hand.png", byHand.take(), {50, 45}},
                 {"a.jpg", writeJpeg(jpeg, trim), {32, 32}},
                 {"a.j32", writeJpeg32(jpeg, image, trim), {32, 32}}};

    for (auto [name, file, pivot] : cases) {
        SCOPED_TRACE(name);
        const auto pixmap = loadPixmap(name, file);
        EXPECT_EQ(pixmap->getSize(), trim.fullSize);
        EXPECT_EQ(pixmap->pixelData().stored, (StoredRect{10, 6, 74, 70}));
        EXPECT_EQ(pixmap->getPivot(), pivot);

        file.pop_back();
        EXPECT_EQ(loadPixmap(name, file)->getSize(), image.size);
    }

    for (const TrimRecord bad :
         {TrimRecord{{-1, 0}, {100, 90}}, TrimRecord{{0, -1}, {100, 90}}, TrimRecord{{37, 0}, {100, 90}},
          TrimRecord{{0, 27}, {100, 90}}, TrimRecord{{0, INT_MAX}, {100, 90}}, TrimRecord{{0, 0}, {INT_MAX, 90}}})
        EXPECT_THAT([&] { loadPixmap("bad.png", writePng(image, bad)); }, failsWith("bad.png"));
}

TEST_F(ImageFileTest, TrimmingStoresLessAndShowsTheSame)
{
    Bitmap image({20, 10});
    image.at(5, 0) = image.at(8, 4) = k_white;
    const auto pixmap = loadPixmap("a.png", writeTrimmedPng(image));
    EXPECT_EQ(pixmap->pixelData().storedArea(), (FRect{4, 0, 10, 6}));
    EXPECT_EQ(pictureOf(*pixmap), image);
}

TEST_F(ImageFileTest, AJ32HasTheColoursOfItsJpegAndTheExactAlpha)
{
    const Bytes jpeg = cjpeg(m_image);
    Bitmap expected = decodeJpeg(jpeg);
    for (std::size_t i = 0; i < expected.pixels.size(); ++i)
        expected.pixels[i].a = m_image.pixels[i].a;
    EXPECT_EQ(pictureOf(*loadPixmap("a.j32", writeJpeg32(jpeg, m_image))), expected);

    EXPECT_THAT([&] { loadPixmap("a.j32", jpeg); }, failsWith("Signature"));
    EXPECT_THAT([&] { loadPixmap("a.j32", writeJpeg32(jpeg, Bitmap({99, 99}))); }, failsWith("differ in size"));
}

TEST_F(ImageFileTest, JpegsDecodeAsLibjpegDoes)
{
    for (const FSize size : {FSize{1, 1}, FSize{37, 23}, FSize{96, 64}}) {
        for (const char* options : {"-sample 1x1 -quality 100", "-sample 2x2 -quality 85", "-quality 95 -optimize",
                                    "-quality 5", "-sample 2x1,2x1,2x1"}) {
            const Bytes file = cjpeg(makeBusyPicture(size), options);
            EXPECT_LE(difference(decodeJpeg(file), djpeg(file, size)), 4) << size.width << ' ' << options;
        }
    }
}

// Quantization tables of 16 bits make coefficients far beyond what a photograph gives, as a damaged file may.
TEST_F(ImageFileTest, JpegsWithHugeCoefficientsStillDecode)
{
    const Bitmap image = makeBusyPicture({64, 64});
    Bytes file = cjpeg(image, "-quality 100");
    const Bytes plain = file;
    for (std::size_t at = findMarker(file, 0xDB); at < file.size(); at = findMarker(file, 0xDB))
        file.erase(file.begin() + at, file.begin() + at + 2 + (file[at + 2] << 8 | file[at + 3]));

    // Luma's coefficients need 64 bits from the start, chroma's only once their rows are transformed.
    Bytes tables{0xFF, 0xDB, 0x01, 0x04};
    for (const auto [slot, high, low] : {std::array<std::uint8_t, 3>{0x10, 0x40, 0x00}, {0x11, 0x00, 0x40}}) {
        tables.push_back(slot);
        for (int i = 0; i < 64; ++i)
            tables.insert(tables.end(), {high, low});
    }
    file.insert(file.begin() + findMarker(file, 0xC0), tables.begin(), tables.end());

    const Bitmap decoded = decodeJpeg(file);
    EXPECT_EQ(decoded.size, image.size);
    EXPECT_NE(decoded, decodeJpeg(plain));
}

TEST_F(ImageFileTest, JpegsMayHaveFillBytesAndLackQuantizationTables)
{
    const Bytes plain = cjpeg(m_image, "-quality 50"); // Which makes the default tables.
    Bytes filled = plain;
    for (const std::uint8_t marker : {0xD9, 0xDA})
        filled.insert(filled.begin() + findMarker(filled, marker), 3, 0xFF);
    EXPECT_EQ(decodeJpeg(filled), decodeJpeg(plain));

    Bytes bare = plain;
    bare.erase(bare.begin() + findMarker(bare, 0xDB), bare.begin() + findMarker(bare, 0xC0));
    EXPECT_EQ(decodeJpeg(bare), decodeJpeg(plain));
}

TEST_F(ImageFileTest, JpegSegmentsThatCarryNothingForUsChangeNothing)
{
    const Bytes plain = cjpeg(m_image, "-quality 50");
    const Bitmap expected = decodeJpeg(plain);
    const Bytes extras[] = {
        {0xFF, 0xD0, 0xFF, 0xD8},                          // A restart and a start of image between segments.
        {0xFF, 0xFE, 0x00, 0x05, 'a', 'b', 'c'},           // A comment.
        {0xFF, 0xEF, 0x00, 0x02},                          // Empty application data.
        {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x01},              // A restart interval, which the scan has no use for.
        {0xFF, 0xDC, 0x00, 0x04, 0x00, 22},                // The line count that the frame gave.
        huffmanTable(0x13, {0, 0, 0, 0, 0, 0, 0, 255, 1}), // 256 values, in a slot that the scan does not use.
        huffmanTable(0x03, {2}),                           // Both codes of one bit.
    };
    for (const Bytes& extra : extras) {
        Bytes file = plain;
        file.insert(file.begin() + findMarker(file, 0xDA), extra.begin(), extra.end());
        EXPECT_EQ(decodeJpeg(file), expected) << int{extra[1]};
    }

    // Any class of table but 0 is one of AC.
    Bytes anyClass = plain;
    const std::size_t ac = findMarker(anyClass, 0xC4, findMarker(anyClass, 0xC4) + 2) + 4;
    ASSERT_EQ(anyClass[ac], 0x10);
    anyClass[ac] = 0x30;
    EXPECT_EQ(decodeJpeg(anyClass), expected);

    Bytes restarts = plain;
    const Bytes longInterval{0xFF, 0xDD, 0x00, 0x05, 0x00, 0x01, 0x00};
    restarts.insert(restarts.begin() + findMarker(restarts, 0xDA), longInterval.begin(), longInterval.end());
    EXPECT_THAT([&] { decodeJpeg(restarts); }, failsWith("DRI: markerLength (3) == 2"));
}

TEST_F(ImageFileTest, AJpegQuantizerOfZeroForTheFirstCoefficientCountsAs16)
{
    const Bytes plain = cjpeg(m_image, "-quality 75");
    const std::size_t first = findMarker(plain, 0xDB) + 5;
    ASSERT_EQ(plain[first], 8);
    Bytes zero = plain, sixteen = plain;
    zero[first] = 0;
    sixteen[first] = 16;
    EXPECT_EQ(decodeJpeg(zero), decodeJpeg(sixteen));
    EXPECT_NE(decodeJpeg(sixteen), decodeJpeg(plain));
}

// The frame may leave its height to a line count, which may also come after the scan and take lines away.
TEST_F(ImageFileTest, AJpegLineCountGivesItsHeight)
{
    const Bytes plain = cjpeg(m_image, "-quality 50");
    const Bitmap expected = decodeJpeg(plain);
    const auto withLineCount = [&](std::uint8_t before, std::uint8_t length, std::uint8_t lines, bool frameHeight) {
        Bytes file = plain;
        if (!frameHeight)
            file[findMarker(file, 0xC0) + 6] = 0;
        const Bytes count{0xFF, 0xDC, 0x00, length, 0x00, lines, 0x00};
        file.insert(file.begin() + findMarker(file, before), count.begin(), count.begin() + 2 + length);
        return file;
    };
    EXPECT_EQ(decodeJpeg(withLineCount(0xDA, 4, 22, false)), expected);
    EXPECT_EQ(decodeJpeg(withLineCount(0xD9, 4, 10, true)), expected.cropped({0, 0, 37, 10}));
    EXPECT_EQ(decodeJpeg(withLineCount(0xD9, 4, 22, true)), expected);

    EXPECT_THAT([&] { decodeJpeg(withLineCount(0xD9, 4, 23, true)); }, failsWith("more lines than were decoded"));
    EXPECT_THAT([&] { decodeJpeg(withLineCount(0xDA, 5, 22, false)); }, failsWith("DNL: markerLength == 2"));
    EXPECT_THAT([&] { decodeJpeg(withLineCount(0xD9, 4, 0, true)); }, failsWith("Image size (37 x 0)"));
}

// Blocks that go from black to white and back make the longest DC codes.
TEST_F(ImageFileTest, JpegChromaMayCoverOneTwoOrFourLumaSamplesEachWay)
{
    const auto luma = [](FPoint block) { return (block.x + block.y) % 2 ? 255 - 9 * block.x : 6 * block.y; };
    const auto chroma = [](FPoint square) { return std::array{60 + 90 * square.x, 200 - 70 * square.y}; };
    for (const FSize size : {FSize{37, 23}, FSize{64, 40}, FSize{5, 3}}) {
        const Bitmap expected = decodeJpeg(writeFlatJpeg(size, 1, luma, chroma));
        for (const int factor : {1, 2, 4}) {
            const Bytes file = writeFlatJpeg(size, factor, luma, chroma);
            EXPECT_EQ(decodeJpeg(file), expected) << size.width << ' ' << factor;
            // The other decoder keeps to the standard's limit of blocks. It rounds its colours, where we cut them.
            if (factor < 4) {
                EXPECT_LE(difference(expected, djpeg(file, size)), 1) << size.width << ' ' << factor;
            }
        }
    }

    // Sixteen ones are no code of its table.
    Bytes broken = writeFlatJpeg({8, 8}, 1, luma, chroma);
    std::ranges::copy(Bytes{0xFF, 0x00, 0xFF, 0x00}, broken.begin() + findMarker(broken, 0xDA) + 14);
    EXPECT_THAT([&] { decodeJpeg(broken); }, failsWith("Huffman: code (65535) < maxcode[ml (16)] (65535)"));
    // In the scan, 0xFF is followed by a zero or by more of itself.
    std::ranges::copy(Bytes{0xFF, 0x01}, broken.begin() + findMarker(broken, 0xDA) + 14);
    EXPECT_THAT([&] { decodeJpeg(broken); }, failsWith("Escape: supp (1)"));
}

// Each block's DC difference adds to the one before, however far past 16 bits the sum goes.
TEST_F(ImageFileTest, AJpegDcLevelAddsUpBeyondSixteenBits)
{
    const auto neutral = [](FPoint) { return std::array{128, 128}; };
    // Levels of 4128 and then 8128 make the luma's DC 32000 and then 64000, both far above white, and their
    // opposites far below black.
    for (const auto& [sign, color] : {std::pair{1, k_white}, {-1, k_black}}) {
        const Bitmap decoded = decodeJpeg(writeFlatJpeg(
            {16, 8}, 1, [sign](FPoint block) { return 128 + sign * 4000 * (block.x + 1); }, neutral));
        EXPECT_THAT(decoded.pixels, testing::Each(color)) << sign;
    }
}

TEST_F(ImageFileTest, AJpegBlockIsTransformedInExactIntegerSteps)
{
    // The levels that the standard's inverse transform gives with the cosines as 2048ths, each pass cut by 12 bits
    // and the result rounded to 8 bits. Each cosine is needed: one more 2048th in any of them changes a level.
    // Blocks whose coefficients lie in only their first three rows, and blocks whose sums in a pass go past 32
    // bits, come out as exactly.
    using Levels = std::array<std::array<int, 8>, 8>;
    const struct {
        const char* name;
        std::map<int, int> coefficients;
        std::uint8_t quantizer;
        Levels levels;
    } cases[] = {
        {"four rows",
         {{0, 400}, {1, -29}, {2, -38}, {3, 66}, {4, -85}, {5, 34}, {6, 49}, {7, 82}, {8, 23}, {9, -20}},
         1,
         {{{190, 170, 149, 146, 164, 189, 208, 216},
           {186, 168, 149, 147, 165, 189, 205, 212},
           {178, 162, 148, 149, 166, 186, 197, 201},
           {170, 158, 147, 151, 166, 181, 185, 184},
           {169, 160, 154, 159, 171, 178, 174, 167},
           {180, 174, 170, 175, 183, 182, 170, 157},
           {199, 194, 191, 196, 199, 192, 173, 156},
           {213, 209, 207, 211, 212, 200, 177, 157}}}},
        {"three rows",
         {{0, -300}, {1, 45}, {2, -60}, {3, 38}, {4, 27}, {5, -51}, {6, 22}, {7, -33}, {8, 70}},
         1,
         {{{104, 105, 106, 106, 98, 80, 55, 37},
           {93, 94, 98, 101, 97, 83, 62, 47},
           {78, 80, 86, 93, 96, 88, 73, 61},
           {69, 72, 79, 89, 96, 94, 85, 76},
           {73, 75, 80, 89, 97, 98, 92, 86},
           {91, 89, 90, 95, 101, 101, 95, 89},
           {112, 108, 104, 103, 104, 102, 94, 88},
           {127, 121, 113, 109, 107, 102, 93, 86}}}},
        {"wide columns",
         {{0, 2900}, {2, 2900}, {3, 2900}, {9, 2900}, {10, 2900}, {20, 2900}, {21, 2900}, {35, 2900}},
         1,
         {{{255, 255, 255, 255, 255, 255, 255, 255},
           {0, 0, 0, 0, 0, 0, 0, 0},
           {255, 255, 255, 255, 255, 255, 255, 255},
           {0, 0, 0, 0, 0, 0, 0, 0},
           {255, 255, 255, 255, 255, 255, 255, 255},
           {98, 98, 98, 98, 98, 98, 98, 98},
           {255, 255, 255, 255, 255, 255, 255, 255},
           {209, 209, 209, 209, 209, 209, 209, 209}}}},
        {"wide rows",
         {{0, 20000}, {1, -20000}, {2, 20000}, {3, -20000}, {5, 20000}, {6, -20000}},
         16,
         {{{0, 255, 255, 255, 0, 0, 255, 255},
           {255, 255, 255, 255, 0, 255, 255, 255},
           {255, 255, 255, 255, 255, 255, 255, 255},
           {255, 255, 255, 255, 255, 255, 255, 255},
           {255, 255, 255, 255, 255, 255, 255, 255},
           {0, 255, 255, 0, 0, 0, 255, 255},
           {0, 0, 0, 0, 0, 0, 255, 255},
           {0, 0, 0, 0, 0, 0, 0, 255}}}},
    };
    for (const auto& [name, coefficients, quantizer, levels] : cases) {
        Bitmap expected({8, 8});
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                expected.at(x, y) = FColor::rgba(levels[y][x], levels[y][x], levels[y][x]);
        }
        EXPECT_EQ(decodeJpeg(writeOneBlockJpeg(coefficients, quantizer)), expected) << name;
    }
}

TEST_F(ImageFileTest, OtherKindsOfJpegAreRefused)
{
    const std::pair<const char*, const char*> cases[] = {
        {"-progressive", "Unsupported compression (2)"},
        {"-grayscale", "SOF: m_globalNumberComponents (1) != 3"},
        {"-restart 1", "Escape: supp (208)"},
        {"-sample 2x1", "Unsupported chroma subsampling"},
    };
    for (const auto& [options, text] : cases) {
        const Bytes file = cjpeg(m_image, options);
        EXPECT_THAT([&] { decodeJpeg(file); }, failsWith(text));
    }

    // The frames of the extended and the lossless process are read as baseline ones, and those of arithmetic coding
    // and of the differential processes are refused.
    const Bytes plain = cjpeg(m_image);
    const auto withFrame = [&](std::uint8_t marker) {
        Bytes file = plain;
        file[findMarker(file, 0xC0) + 1] = marker;
        return file;
    };
    for (const std::uint8_t marker : {0xC1, 0xC3})
        EXPECT_EQ(decodeJpeg(withFrame(marker)), decodeJpeg(plain)) << int{marker};
    for (const auto& [marker, text] : {std::pair<std::uint8_t, const char*>{0xC5, "Unsupported compression (5)"},
                                       {0xC9, "Unsupported compression (9)"},
                                       {0xCF, "Unsupported compression (15)"}})
        EXPECT_THAT([&] { decodeJpeg(withFrame(marker)); }, failsWith(text));

    // Chroma that covers three luma samples each way, and a red chroma sampled otherwise than the blue one.
    const auto luma = [](FPoint) { return 100; };
    const auto chroma = [](FPoint) { return std::array{60, 200}; };
    EXPECT_THAT(
        [&] {
            decodeJpeg(writeFlatJpeg({24, 24}, 3, luma, chroma));
        },
        failsWith("Unsupported chroma subsampling"));
    Bytes uneven = writeFlatJpeg({16, 16}, 2, luma, chroma);
    uneven[findMarker(uneven, 0xC0) + 14] = 0x22;
    EXPECT_THAT([&] { decodeJpeg(uneven); }, failsWith("Unsupported chroma subsampling"));
}

TEST_F(ImageFileTest, JpegHeadersAreNotTrusted)
{
    const struct {
        std::uint8_t marker;
        int offset;
        std::uint8_t value;
        const char* text;
    } cases[] = {
        {0xC0, 4, 12, "m_dataPrecision (12)"},
        {0xC0, 5, 0xFF, "Image size"},
        {0xC0, 6, 0, "SOS: m_globalHeight (0)"},
        {0xC0, 6, 200, "Escape: supp (217)"},
        {0xC0, 6, 8, "m_numberMDU (3)"},
        {0xC0, 11, 0x02, "sampling factors"},
        {0xC0, 11, 0x55, "sampling factors (5 x 5)"},
        {0xC0, 3, 18, "SOF: length (16) == 1+2+2+1+ 3 * m_globalNumberComponents (3)"},
        {0xC0, 12, 16, "no such quantization table"},
        {0xC0, 12, 5, "qmatrix (NULL)"},
        {0xC4, 3, 1, "shorter than its length field"},
        {0xC4, 5, 3, "No more bytes"},
        {0xC4, 20, 255, "DHT: accum"},
        {0xC4, 20, 245, "DHT: accum (257) < k_huffmanValueIndex"},
        {0xDB, 4, 0x20, "DQT: precision (2)"},
        {0xDA, 5, 9, "no such component"},
        {0xDA, 6, 0x07, "AC: index (7) < m_numberACTables (2)"},
        {0xDA, 6, 0x02, "AC: index (2) < m_numberACTables (2)"},
        {0xDA, 6, 0x20, "DC: index (2) < m_numberDCTables (2)"},
        {0xDA, 4, 4, "SOS: m_numberComponents (4) <= k_maximumComponents"},
        {0xDA, 3, 13, "SOS: length (11) == 1 + m_numberComponents (3) * 2 + 3"},
        {0xDB, 1, 0x41, "Invalid highMarker (@)"},
        {0xDA, 1, 0xD9, "m_yOut (NULL)"},
    };
    const Bytes good = cjpeg(m_image);
    for (const auto& [marker, offset, value, text] : cases) {
        Bytes file = good;
        file[findMarker(file, marker) + offset] = value;
        EXPECT_THAT([&] { decodeJpeg(file); }, failsWith(text));
    }

    // Scans of fewer components, each with the length that fits it; a component named twice; a second frame or
    // scan; a scan that ends a byte early.
    const std::size_t frame = findMarker(good, 0xC0), scan = findMarker(good, 0xDA), end = findMarker(good, 0xD9);
    const auto insert = [&](std::size_t at, std::size_t from, std::size_t to) {
        Bytes file = good;
        file.insert(file.begin() + at, good.begin() + from, good.begin() + to);
        return file;
    };
    const auto edit = [&](std::vector<std::pair<std::size_t, std::uint8_t>> changes) {
        Bytes file = good;
        for (const auto& [at, value] : changes)
            file[at] = value;
        return file;
    };
    Bytes cut = good;
    cut.erase(cut.begin() + end - 1);
    const std::pair<Bytes, const char*> files[] = {
        {edit({{scan + 3, 10}, {scan + 4, 2}}), "IOB: m_outDU[index (2)] (NULL)"},
        {edit({{scan + 3, 6}, {scan + 4, 0}}), "IOB: m_outDU[index (0)] (NULL)"},
        {edit({{frame + 13, good[frame + 10]}}), "SOF: a component twice"},
        {insert(scan, frame, frame + 2 + good[frame + 3]), "SOF: a second frame"},
        {insert(end, scan, end), "SOS: a second scan"},
        {cut, "Escape: supp (217)"},
    };
    for (const auto& [file, text] : files)
        EXPECT_THAT([&] { decodeJpeg(file); }, failsWith(text));

    // Another precision makes a picture of another kind rather than a damaged one, told without that heading.
    const std::string corrupted(FMessageTable::text(FMessage::k_fileCorrupted));
    EXPECT_THAT(
        [&] {
            decodeJpeg(edit({{frame + 4, 12}}));
        },
        testing::ThrowsMessage<FDebug::LoomcraftException>(testing::AllOf(
            testing::HasSubstr("SOF: m_dataPrecision (12) != 8"), testing::Not(testing::HasSubstr(corrupted)))));
}

} // namespace
