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

int toChannel(int value)
{
    return std::clamp(value >> 16, 0, 255);
}

/// Converts the `rows` rows from `lowest` upwards, which share one row of chroma.
template <int Factor, Coefficients K>
void convertBand(const YuvPlanes planes, int lowest, int rows, std::uint8_t* out, std::size_t outPitch)
{
    const std::ptrdiff_t chromaRow = std::ptrdiff_t{lowest / Factor} * planes.chromaPitch;
    const std::uint8_t* luma = planes.y + std::ptrdiff_t{lowest} * planes.yPitch;

    for (int left = 0; left < planes.size.width; left += Factor) {
        const int u = planes.u[chromaRow + left / Factor] - 128;
        const int v = planes.v[chromaRow + left / Factor] - 128;
        const int red = K.redV * v;
        const int green = -K.greenV * v - K.greenU * u;
        const int blue = K.blueU * u;

        const int right = std::min(left + Factor, planes.size.width);
        for (int row = 0; row < std::min(rows, Factor); ++row) {
            for (int x = left; x < right; ++x) {
                const int y = K.luma * (luma[x - row * planes.yPitch] - K.black);
                const FColor color = FColor::rgba(toChannel(y + red), toChannel(y + green), toChannel(y + blue));
                std::memcpy(out + row * outPitch + x * sizeof color, &color, sizeof color);
            }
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
