#include "framework/media/image/Yuv.h"

#include <algorithm>
#include <cstring>

namespace {

/// With 16 bits of fraction.
struct Coefficients {
    int black;
    int luma;
    int redV;
    int greenV;
    int greenU;
    int blueU;
};

constexpr Coefficients k_videoRange{16, 76283, 104595, 53280, 25624, 132251};
constexpr Coefficients k_fullRange{0, 65536, 91881, 46801, 22553, 116129};

std::uint8_t toChannel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value >> 16, 0, 255));
}

/// Converts the `rows` rows from `lowest` upwards, which share one row of chroma. Each row goes left to right in one
/// loop without branches, which the compiler turns into vector code.
template <int Factor, Coefficients K>
void convertBand(const YuvPlanes planes, int lowest, int rows, std::uint8_t* out, std::size_t outPitch)
{
    const std::ptrdiff_t chromaRow = std::ptrdiff_t{lowest / Factor} * planes.chromaPitch;
    const std::uint8_t* const us = planes.u + chromaRow;
    const std::uint8_t* const vs = planes.v + chromaRow;

    for (int row = 0; row < std::min(rows, Factor); ++row) {
        const std::uint8_t* const luma = planes.y + std::ptrdiff_t{lowest - row} * planes.yPitch;
        std::uint8_t* const pixels = out + row * outPitch;
        for (int x = 0; x < planes.size.width; ++x) {
            const int u = us[x / Factor] - 128;
            const int v = vs[x / Factor] - 128;
            const int y = K.luma * (luma[x] - K.black);
            const std::uint32_t blue = toChannel(y + K.blueU * u);
            const std::uint32_t green = toChannel(y - K.greenV * v - K.greenU * u);
            const std::uint32_t red = toChannel(y + K.redV * v);
            const std::uint32_t pixel = blue | green << 8 | red << 16 | 0xFF000000;
            std::memcpy(pixels + sizeof pixel * x, &pixel, sizeof pixel);
        }
    }
}

template <int Factor>
void convert(const YuvPlanes& planes, YuvRange range, std::uint8_t* out, std::size_t outPitch)
{
    const auto band = range == YuvRange::k_video ? convertBand<Factor, k_videoRange> : convertBand<Factor, k_fullRange>;
    for (int done = 0; done < planes.size.height; done += Factor) {
        const int rowsLeft = planes.size.height - done;
        band(planes, rowsLeft - 1, std::min(rowsLeft, Factor), out + done * outPitch, outPitch);
    }
}

} // namespace

void convertYuvToBgra(const YuvPlanes& planes, YuvRange range, std::uint8_t* out, std::size_t outPitch)
{
    switch (planes.factor) {
    case 1: return convert<1>(planes, range, out, outPitch);
    case 2: return convert<2>(planes, range, out, outPitch);
    case 4: return convert<4>(planes, range, out, outPitch);
    default: return; // The decoders make no other.
    }
}

void convertYuvToBgraFullRange(const YuvPlanes& planes, std::uint8_t* out, std::size_t outPitch)
{
    convertYuvToBgra(planes, YuvRange::k_full, out, outPitch);
}

void convertYuvToBgraFromTop(const YuvPlanes& planes, YuvRange range, std::uint8_t* out, std::size_t outPitch,
                             FPoint phase)
{
    const int factor = planes.factor;
    if (factor != 1 && factor != 2 && factor != 4)
        return;
    const auto [width, height] = planes.size;
    if (phase.x % factor != 0) {
        // The columns up to the next chroma sample go by themselves.
        const int columns = std::min(factor - phase.x % factor, width);
        YuvPlanes left = planes;
        left.size.width = columns;
        convertYuvToBgraFromTop(left, range, out, outPitch, {0, phase.y});
        YuvPlanes right = planes;
        right.size.width -= columns;
        right.y += columns;
        right.u += 1;
        right.v += 1;
        if (right.size.width > 0)
            convertYuvToBgraFromTop(right, range, out + columns * sizeof(std::uint32_t), outPitch, {0, phase.y});
        return;
    }
    // Then the rows up to the next chroma row, and last the rows that are left over at the bottom. The output is
    // bottom row first.
    const int firstRows = phase.y % factor != 0 ? std::min(factor - phase.y % factor, height) : 0;
    const int leftOver = (height - firstRows) % factor;
    const int bands[] = {firstRows, height - firstRows - leftOver, leftOver};
    YuvPlanes band = planes;
    int above = 0;
    for (const int rows : bands) {
        if (rows > 0) {
            band.size.height = rows;
            convertYuvToBgra(band, range, out + (height - above - rows) * outPitch, outPitch);
            band.y += std::ptrdiff_t{rows} * planes.yPitch;
            band.u += std::ptrdiff_t{(rows + factor - 1) / factor} * planes.chromaPitch;
            band.v += std::ptrdiff_t{(rows + factor - 1) / factor} * planes.chromaPitch;
        }
        above += rows;
    }
}
