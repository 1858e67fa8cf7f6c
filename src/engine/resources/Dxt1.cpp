#include "engine/resources/Dxt1.h"

#include "framework/files/ByteWriter.h"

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
