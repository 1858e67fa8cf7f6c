#include "framework/media/jpeg/JpegBlock.h"

#include <limits>

namespace {

/// 2048 cos(k pi / 16).
constexpr int k_c1 = 2008, k_c2 = 1892, k_c3 = 1702, k_c4 = 1448, k_c5 = 1137, k_c6 = 783, k_c7 = 399;
constexpr int k_cosineBits = 12;
/// The rows' results keep this many bits of fraction.
constexpr int k_fractionBits = 8;

constexpr int k_maxValueBits = 15;
constexpr int k_sixteenZeros = 0xF0;

/// While a line's inputs are all below this, its sums fit in 32 bits, since each is at most 10817 times the largest.
/// Only a damaged file holds more, and its blocks go through 64 bits.
constexpr std::int32_t k_narrowLimit = 1 << 17;

struct Coefficients {
    JpegLines<std::int32_t>& rows;
    int lastPosition = 0;        ///< The last position that is set, row by row.
    std::int32_t magnitudes = 0; ///< Their absolute values, or-ed together.

    void set(int position, std::int32_t value)
    {
        rows[position / k_blockSide][position % k_blockSide] = value;
        lastPosition = std::max(lastPosition, position);
        magnitudes |= std::abs(value);
    }
    int usedRows() const { return lastPosition / k_blockSide + 1; }
};

/// The inverse DCT of one line, `in(0)` to `in(7)`, handing result `i` to `out(i, value)`. Its even coefficients give
/// what is symmetric in the result, the odd ones the rest.
template <typename Int, int Shift>
inline void transform(auto in, auto out)
{
    const Int sum = k_c4 * (Int{in(0)} + in(4));
    const Int difference = k_c4 * (Int{in(0)} - in(4));
    const Int outer = k_c2 * Int{in(2)} + k_c6 * Int{in(6)};
    const Int inner = k_c6 * Int{in(2)} - k_c2 * Int{in(6)};
    const Int even0 = sum + outer, even1 = difference + inner, even2 = difference - inner, even3 = sum - outer;
    const Int odd0 = k_c1 * Int{in(1)} + k_c3 * Int{in(3)} + k_c5 * Int{in(5)} + k_c7 * Int{in(7)};
    const Int odd1 = k_c3 * Int{in(1)} - k_c7 * Int{in(3)} - k_c1 * Int{in(5)} - k_c5 * Int{in(7)};
    const Int odd2 = k_c5 * Int{in(1)} - k_c1 * Int{in(3)} + k_c7 * Int{in(5)} + k_c3 * Int{in(7)};
    const Int odd3 = k_c7 * Int{in(1)} - k_c5 * Int{in(3)} + k_c3 * Int{in(5)} - k_c1 * Int{in(7)};
    // Written out, so that a loop round it has a body without loops.
    out(0, (even0 + odd0) >> Shift);
    out(1, (even1 + odd1) >> Shift);
    out(2, (even2 + odd2) >> Shift);
    out(3, (even3 + odd3) >> Shift);
    out(4, (even3 - odd3) >> Shift);
    out(5, (even2 - odd2) >> Shift);
    out(6, (even1 - odd1) >> Shift);
    out(7, (even0 - odd0) >> Shift);
}

/// The rows' results get the fraction bits that the coefficients lack. Shifting less gives what scaling the
/// coefficients up first would, since the bits shifted in would all be zero.
constexpr int k_rowShift = k_cosineBits - k_fractionBits;

/// What every result of a line comes to when only its first coefficient is set.
std::int64_t transformFlat(std::int64_t first, int shift)
{
    return first * k_c4 >> shift;
}

template <typename Int>
void transformRows(JpegLines<Int>& rows, int count)
{
    for (auto& row : std::span(rows).first(count)) {
        if (row[1] | row[2] | row[3] | row[4] | row[5] | row[6] | row[7]) {
            const auto in = row;
            transform<Int, k_rowShift>([&](int i) { return in[i]; }, [&](int i, Int value) { row[i] = value; });
        } else {
            row.fill(static_cast<Int>(transformFlat(row[0], k_rowShift)));
        }
    }
}

template <typename Int>
std::uint8_t toSample(Int value)
{
    const Int rounded = (value + (1 << (k_fractionBits - 1))) >> k_fractionBits;
    return static_cast<std::uint8_t>(std::clamp<Int>(rounded + 128, 0, 255));
}

/// All eight columns side by side, so that the compiler can make one vector of each of their lines. Only the first
/// `Rows` rows may have anything but zeros.
template <typename Int, int Rows = k_blockSide, typename Input>
void transformColumns(const JpegLines<Input>& rows, std::uint8_t* samples, std::size_t pitch)
{
    std::array<Int, k_blockSide * k_blockSide> results;
    for (int x = 0; x < k_blockSide; ++x) {
        transform<Int, k_cosineBits>([&](int y) { return y < Rows ? rows[y][x] : 0; },
                                     [&](int y, Int value) { results[y * k_blockSide + x] = value; });
    }
    std::array<std::uint8_t, k_blockSide * k_blockSide> block;
    std::ranges::transform(results, block.begin(), [](Int value) { return toSample(value); });
    for (int y = 0; y < k_blockSide; ++y)
        std::copy_n(&block[y * k_blockSide], k_blockSide, samples + y * pitch);
}

void inverseDct(Coefficients& block, std::uint8_t* samples, std::size_t pitch)
{
    auto& rows = block.rows;
    if (block.lastPosition == 0) {
        const std::int64_t flat = transformFlat(transformFlat(rows[0][0], k_rowShift), k_cosineBits);
        for (int y = 0; y < k_blockSide; ++y)
            std::fill_n(samples + y * pitch, k_blockSide, toSample(flat));
        return;
    }

    if (block.magnitudes >= k_narrowLimit) {
        JpegLines<std::int64_t> wide;
        for (int y = 0; y < k_blockSide; ++y)
            std::ranges::copy(rows[y], wide[y].begin());
        transformRows(wide, block.usedRows());
        return transformColumns<std::int64_t>(wide, samples, pitch);
    }

    transformRows(rows, block.usedRows());
    std::int32_t magnitudes = 0;
    for (const auto& row : std::span(rows).first(block.usedRows())) {
        for (const std::int32_t value : row)
            magnitudes |= std::abs(value);
    }
    if (magnitudes >= k_narrowLimit)
        return transformColumns<std::int64_t>(rows, samples, pitch);
    // Most blocks have only a few rows, and the compiler leaves out what the others would add.
    switch (block.usedRows()) {
    case 1: return transformColumns<std::int32_t, 1>(rows, samples, pitch);
    case 2: return transformColumns<std::int32_t, 2>(rows, samples, pitch);
    case 3:
    case 4: return transformColumns<std::int32_t, 4>(rows, samples, pitch);
    default: return transformColumns<std::int32_t>(rows, samples, pitch);
    }
}

} // namespace

void JpegBlockDecoder::decodeBlock(JpegBitReader& bits, std::uint8_t* samples, std::size_t pitch)
{
    Coefficients block{coefficients};
    if (const int size = dcTable->decode(bits); size > 0) {
        FDebug::checkFile(size <= k_maxValueBits, "DC: the difference is too long");
        predictor = static_cast<std::int32_t>(static_cast<std::uint32_t>(predictor) + bits.readValue(size));
    }
    // Only a damaged file's coefficient goes past 32 bits; it is kept at the largest.
    constexpr std::int64_t k_largest = std::numeric_limits<std::int32_t>::max();
    block.set(0, static_cast<std::int32_t>(
                     std::clamp<std::int64_t>(std::int64_t{predictor} * (*quantization)[0], -k_largest, k_largest)));

    for (std::size_t k = 1; k < k_zigZag.size(); ++k) {
        const int symbol = acTable->decode(bits);
        const int size = symbol & 15;
        k += symbol >> 4;
        if (size == 0 ? symbol != k_sixteenZeros : k >= k_zigZag.size())
            break;
        if (size > 0)
            block.set(k_zigZag[k], bits.readValue(size) * (*quantization)[k_zigZag[k]]);
    }
    bits.checkInsideScan();
    inverseDct(block, samples, pitch);
    for (auto& row : std::span(coefficients).first(block.usedRows()))
        row.fill(0);
}
