#include "framework/media/jpeg/JpegBlock.h"

namespace {

/// Wide enough for whatever a damaged file holds.
using Wide = std::int64_t;
using Line = std::array<Wide, k_blockSide>;

constexpr int k_fractionBits = 8;
constexpr int k_cosineBits = 12;
/// 2048 cos(k pi / 16).
constexpr Wide k_c1 = 2008, k_c2 = 1892, k_c3 = 1702, k_c4 = 1448, k_c5 = 1137, k_c6 = 783, k_c7 = 399;

constexpr int k_maxValueBits = 15;
constexpr int k_sixteenZeros = 0xF0;

struct Coefficients {
    std::array<Line, k_blockSide> rows{};
    int usedPositions = 0; ///< The positions that are set, or-ed together.

    void set(int position, Wide value)
    {
        rows[position / k_blockSide][position % k_blockSide] = value * (1 << k_fractionBits);
        usedPositions |= position;
    }
};

/// The inverse DCT of one line. Its even coefficients give what is symmetric in the result, the odd ones the rest.
inline Line transform(const Line& in)
{
    const Wide sum = k_c4 * (in[0] + in[4]);
    const Wide difference = k_c4 * (in[0] - in[4]);
    const Wide outer = k_c2 * in[2] + k_c6 * in[6];
    const Wide inner = k_c6 * in[2] - k_c2 * in[6];
    const Wide even[] = {sum + outer, difference + inner, difference - inner, sum - outer};
    const Wide odd[] = {k_c1 * in[1] + k_c3 * in[3] + k_c5 * in[5] + k_c7 * in[7],
                        k_c3 * in[1] - k_c7 * in[3] - k_c1 * in[5] - k_c5 * in[7],
                        k_c5 * in[1] - k_c1 * in[3] + k_c7 * in[5] + k_c3 * in[7],
                        k_c7 * in[1] - k_c5 * in[3] + k_c3 * in[5] - k_c1 * in[7]};

    const auto left = [&](int i) { return (even[i] + odd[i]) >> k_cosineBits; };
    const auto right = [&](int i) { return (even[i] - odd[i]) >> k_cosineBits; };
    return {left(0), left(1), left(2), left(3), right(3), right(2), right(1), right(0)};
}

/// The same for a line that has only its first coefficient: all results are this.
Wide transformFlat(Wide first)
{
    return first * k_c4 >> k_cosineBits;
}

std::uint8_t toSample(Wide value)
{
    const Wide rounded = (value + (1 << (k_fractionBits - 1))) >> k_fractionBits;
    return static_cast<std::uint8_t>(std::clamp<Wide>(rounded + 128, 0, 255));
}

void inverseDct(Coefficients& block, std::uint8_t* samples, std::size_t pitch)
{
    auto& rows = block.rows;
    if (block.usedPositions == 0) {
        for (int y = 0; y < k_blockSide; ++y)
            std::fill_n(samples + y * pitch, k_blockSide, toSample(transformFlat(transformFlat(rows[0][0]))));
        return;
    }

    for (Line& row : std::span(rows).first(block.usedPositions / k_blockSide + 1)) {
        if (row[1] | row[2] | row[3] | row[4] | row[5] | row[6] | row[7])
            row = transform(row);
        else
            row.fill(transformFlat(row[0]));
    }
    for (int x = 0; x < k_blockSide; ++x) {
        const Line column =
            transform({rows[0][x], rows[1][x], rows[2][x], rows[3][x], rows[4][x], rows[5][x], rows[6][x], rows[7][x]});
        for (int y = 0; y < k_blockSide; ++y)
            samples[y * pitch + x] = toSample(column[y]);
    }
}

} // namespace

void JpegBlockDecoder::decodeBlock(JpegBitReader& bits, std::uint8_t* samples, std::size_t pitch)
{
    Coefficients block;
    if (const int size = dcTable->decode(bits); size > 0) {
        FDebug::checkFile(size <= k_maxValueBits, "DC: the difference is too long");
        predictor = static_cast<std::int16_t>(predictor + bits.readValue(size));
    }
    block.set(0, Wide{predictor} * (*quantization)[0]);

    for (std::size_t k = 1; k < k_zigZag.size(); ++k) {
        const int symbol = acTable->decode(bits);
        const int size = symbol & 15;
        k += symbol >> 4;
        if (size == 0 ? symbol != k_sixteenZeros : k >= k_zigZag.size())
            break;
        if (size > 0)
            block.set(k_zigZag[k], Wide{bits.readValue(size)} * (*quantization)[k_zigZag[k]]);
    }
    bits.checkInsideScan();
    inverseDct(block, samples, pitch);
}
