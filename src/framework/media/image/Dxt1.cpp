#include "framework/media/image/Dxt1.h"

#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"

#include <fmt/core.h>

#include <array>
#include <cstdlib>

namespace {

constexpr int k_blockSide = 4;

using Rgb = std::array<int, 3>;
using Block = std::array<Rgb, k_blockSide * k_blockSide>;

/// The last row and column stand in for those beyond them.
Rgb texel(const Bitmap& image, int x, int y)
{
    const FColor color = image.at(std::min(x, image.size.width - 1), std::min(y, image.size.height - 1));
    return {color.r, color.g, color.b};
}

int pack565(const Rgb& color)
{
    return color[0] >> 3 << 11 | color[1] >> 2 << 5 | color[2] >> 3;
}

Rgb unpack565(int packed)
{
    const int red = packed >> 11, green = packed >> 5 & 63, blue = packed & 31;
    return {red << 3 | red >> 2, green << 2 | green >> 4, blue << 3 | blue >> 2};
}

Rgb thirdOfTheWay(const Rgb& from, const Rgb& to)
{
    return {(2 * from[0] + to[0]) / 3, (2 * from[1] + to[1]) / 3, (2 * from[2] + to[2]) / 3};
}

std::uint32_t nearestCode(const Rgb& color, const std::array<Rgb, 4>& choices)
{
    std::array<int, 4> error{};
    for (std::size_t choice = 0; choice < choices.size(); ++choice)
        for (std::size_t channel = 0; channel < color.size(); ++channel)
            error[choice] += std::abs(color[channel] - choices[choice][channel]);
    // Along the line the colours lie in the order 0, 2, 3, 1.
    const bool middle = (error[2] < error[1] && error[2] < error[0]) || (error[3] < error[0] && error[3] < error[1]);
    const bool dark = error[3] < error[0] && error[3] < error[2];
    return middle << 1 | dark;
}

void writeBlock(LittleEndianWriter& writer, const Block& block)
{
    Rgb low{}, high{};
    for (std::size_t channel = 0; channel < low.size(); ++channel) {
        const auto [least, most] =
            std::ranges::minmax(block, {}, [channel](const Rgb& color) { return color[channel]; });
        const int inset = (most[channel] - least[channel]) >> 4;
        low[channel] = least[channel] + inset;
        high[channel] = most[channel] - inset;
    }
    const Rgb first = unpack565(pack565(high));
    const Rgb second = unpack565(pack565(low));
    const std::array choices{first, second, thirdOfTheWay(first, second), thirdOfTheWay(second, first)};

    std::uint32_t codes = 0;
    for (std::size_t i = 0; i < block.size(); ++i)
        codes |= nearestCode(block[i], choices) << 2 * i;
    writer.writeInt16(pack565(high));
    writer.writeInt16(pack565(low));
    writer.writeInt32(codes);
}

Bitmap halved(const Bitmap& image)
{
    Bitmap half({std::max(1, image.size.width / 2), std::max(1, image.size.height / 2)});
    for (int y = 0; y < half.size.height; ++y)
        for (int x = 0; x < half.size.width; ++x) {
            const auto mean = [&](std::size_t channel) {
                int sum = 2;
                for (int corner = 0; corner < 4; ++corner)
                    sum += texel(image, 2 * x + corner % 2, 2 * y + corner / 2)[channel];
                return sum / 4;
            };
            half.at(x, y) = FColor::rgba(mean(0), mean(1), mean(2));
        }
    return half;
}

} // namespace

Bytes compressDxt1(const Bitmap& image)
{
    LittleEndianWriter writer;
    for (int top = 0; top < image.size.height; top += k_blockSide)
        for (int left = 0; left < image.size.width; left += k_blockSide) {
            Block block;
            for (int i = 0; i < std::ssize(block); ++i)
                block[i] = texel(image, left + i % k_blockSide, top + i / k_blockSide);
            writeBlock(writer, block);
        }
    return writer.take();
}

std::vector<Bytes> compressDxt1Levels(Bitmap image)
{
    std::vector<Bytes> levels{compressDxt1(image)};
    while (image.size != FSize{1, 1}) {
        image = halved(image);
        levels.push_back(compressDxt1(image));
    }
    return levels;
}

namespace {

/// "DDS ", and the header after it, up to the four-character code of the pixels.
constexpr std::string_view k_ddsMagic = "DDS ";
constexpr std::size_t k_ddsHeaderSize = 124;
constexpr std::size_t k_ddsHeightOffset = 12;
constexpr std::size_t k_ddsFormatFlagsOffset = 80;
constexpr std::size_t k_ddsFourCcOffset = 84;
constexpr std::uint32_t k_ddsRgbFlag = 0x40;
constexpr std::size_t k_ddsDataOffset = 4 + k_ddsHeaderSize;
constexpr std::string_view k_dxt1 = "DXT1";

constexpr std::size_t k_blockBytes = 8;

/// A four-character code as it can be shown, whatever bytes it holds.
std::string printable(std::string code)
{
    for (char& c : code)
        if (c < ' ' || c > '~')
            c = '?';
    return code;
}

std::size_t blocksAcross(int side)
{
    return (static_cast<std::size_t>(side) + k_blockSide - 1) / k_blockSide;
}

FColor colorOf(const Rgb& color)
{
    return FColor::rgba(color[0], color[1], color[2]);
}

/// The first colour above the second gives two colours between them; otherwise one halfway, and black. Blocks that
/// carry their alpha apart always have the two colours between.
std::array<FColor, 4> blockColors(int first, int second, bool fourColours)
{
    const Rgb a = unpack565(first), b = unpack565(second);
    if (first > second || fourColours)
        return {colorOf(a), colorOf(b), colorOf(thirdOfTheWay(a, b)), colorOf(thirdOfTheWay(b, a))};
    const Rgb half{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    return {colorOf(a), colorOf(b), colorOf(half), k_black};
}

/// The kinds of ".dds" pixels: blocks of colours alone, blocks whose 8 bytes of alpha come before the colours (which
/// a surface does without), or one pixel after another of 24 or 32 bits.
enum class DdsPixels { k_dxt1, k_alphaBlocks, k_rgb };

Bitmap decompressBlocks(ByteView blocks, FSize size, DdsPixels kind)
{
    checkImageSize(size);
    const std::size_t across = blocksAcross(size.width);
    const std::size_t blockBytes = kind == DdsPixels::k_dxt1 ? k_blockBytes : 2 * k_blockBytes;
    // Said of the commonest kind, which the other two extend.
    FDebug::checkFile(blocks.size() / blockBytes >= across * blocksAcross(size.height), "DXT1 blocks are missing");
    LittleEndianReader reader(blocks);
    Bitmap image(size);
    for (int top = 0; top < size.height; top += k_blockSide)
        for (int left = 0; left < size.width; left += k_blockSide) {
            if (kind == DdsPixels::k_alphaBlocks)
                reader.skip(k_blockBytes);
            const int first = reader.readUShort();
            const std::array colors = blockColors(first, reader.readUShort(), kind == DdsPixels::k_alphaBlocks);
            const std::uint32_t codes = reader.readUInt();
            for (int i = 0; i < k_blockSide * k_blockSide; ++i) {
                const int x = left + i % k_blockSide, y = top + i / k_blockSide;
                if (x < size.width && y < size.height)
                    image.at(x, y) = colors[codes >> 2 * i & 3];
            }
        }
    return image;
}

/// A channel of 8 bits: its mask, and how far it is shifted up.
int shiftOf(std::uint32_t mask)
{
    for (int shift = 0; shift <= 24; shift += 8)
        if (mask == 0xFFu << shift)
            return shift;
    FDebug::corruptedFile().raiseText("the DDS file's colours are not of 8 bits each");
}

/// Rows from the top, each pixel `bits` / 8 bytes little-endian, its colours where the masks say.
Bitmap readPixels(ByteView pixels, FSize size, std::uint32_t bits, const std::array<std::uint32_t, 3>& masks)
{
    checkImageSize(size);
    FDebug::checkFile(bits == 24 || bits == 32, "the DDS file's pixels are neither of 24 nor of 32 bits");
    const std::array shifts{shiftOf(masks[0]), shiftOf(masks[1]), shiftOf(masks[2])};
    const std::size_t bytes = bits / 8;
    const auto count = static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
    FDebug::checkFile(pixels.size() / bytes >= count, "pixels are missing");
    Bitmap image(size);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t word = 0;
        for (std::size_t b = 0; b < bytes; ++b)
            word |= std::uint32_t{pixels[i * bytes + b]} << 8 * b;
        const auto channel = [&](std::size_t c) { return static_cast<int>(word >> shifts[c] & 0xFF); };
        image.pixels[i] = FColor::rgba(channel(0), channel(1), channel(2));
    }
    return image;
}

} // namespace

Bitmap decompressDxt1(ByteView blocks, FSize size)
{
    return decompressBlocks(blocks, size, DdsPixels::k_dxt1);
}

namespace {

/// What the header of a ".dds" says of its largest level, and the bytes after it.
struct DdsHeader {
    FSize size;
    std::uint32_t flags = 0;
    std::string fourCc;
    std::uint32_t bits = 0;
    std::array<std::uint32_t, 3> masks{};
    ByteView data;
};

DdsHeader readDdsHeader(ByteView file)
{
    LittleEndianReader reader(file);
    FDebug::checkFile(asText(reader.readBytes(k_ddsMagic.size())) == k_ddsMagic, "not a DDS file");
    FDebug::checkFile(reader.readUInt() == k_ddsHeaderSize, "the DDS header has the wrong size");
    reader.seek(k_ddsHeightOffset);
    DdsHeader header;
    header.size.height = static_cast<int>(std::min<std::uint32_t>(reader.readUInt(), k_maxImageSide + 1));
    header.size.width = static_cast<int>(std::min<std::uint32_t>(reader.readUInt(), k_maxImageSide + 1));
    reader.seek(k_ddsFormatFlagsOffset);
    header.flags = reader.readUInt();
    header.fourCc = asText(reader.readBytes(4));
    header.bits = reader.readUInt();
    header.masks = {reader.readUInt(), reader.readUInt(), reader.readUInt()};
    reader.seek(k_ddsDataOffset);
    header.data = reader.readBytes(reader.remaining());
    return header;
}

} // namespace

Bitmap readDxt1Dds(ByteView file)
{
    const DdsHeader header = readDdsHeader(file);
    FDebug::checkFile(header.fourCc == k_dxt1, "the DDS file does not hold DXT1");
    return decompressDxt1(header.data, header.size);
}

Bitmap readDds(ByteView file)
{
    const DdsHeader header = readDdsHeader(file);
    // Files that name no kind of pixels but hold a code are taken by their code.
    if (!(header.flags & k_ddsRgbFlag)) {
        if (header.fourCc == k_dxt1)
            return decompressBlocks(header.data, header.size, DdsPixels::k_dxt1);
        if (header.fourCc == "DXT3" || header.fourCc == "DXT5")
            return decompressBlocks(header.data, header.size, DdsPixels::k_alphaBlocks);
        FDebug::corruptedFile().raiseText(
            fmt::format("the DDS file holds {}, which i can't read", printable(header.fourCc)));
    }
    return readPixels(header.data, header.size, header.bits, header.masks);
}

Bytes writeDxt1Dds(const Bitmap& image)
{
    LittleEndianWriter writer;
    writer.writeBytes(asBytes(k_ddsMagic));
    writer.writeInt32(k_ddsHeaderSize);
    constexpr std::uint32_t k_capsHeightWidthFormatLinearSize = 0x81007;
    writer.writeInt32(k_capsHeightWidthFormatLinearSize);
    writer.writeInt32(image.size.height);
    writer.writeInt32(image.size.width);
    const Bytes blocks = compressDxt1(image);
    writer.writeInt32(static_cast<std::int64_t>(blocks.size()));
    writer.writeBytes(Bytes(k_ddsFourCcOffset - writer.size()));
    writer.writeBytes(asBytes(k_dxt1));
    writer.writeBytes(Bytes(k_ddsDataOffset - writer.size()));
    writer.writeBytes(blocks);
    return writer.take();
}
