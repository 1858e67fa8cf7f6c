#pragma once

#include "framework/media/jpeg/JpegHuffmanTable.h"

/// From the bits of a scan to the samples of one block of 8 x 8.

inline constexpr int k_blockSide = 8;

/// Row by row.
using JpegQuantization = std::array<int, k_blockSide * k_blockSide>;
template <typename Int>
using JpegLines = std::array<std::array<Int, k_blockSide>, k_blockSide>;

/// Where in a block each coefficient of the file's order lies.
inline constexpr std::array<std::uint8_t, 64> k_zigZag{0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                                       12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                                       35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                                       58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

/// Decodes the blocks of one component, in the order of the scan.
struct JpegBlockDecoder {
    const JpegHuffmanTable* dcTable = nullptr;
    const JpegHuffmanTable* acTable = nullptr;
    const JpegQuantization* quantization = nullptr;
    /// The sum of the DC differences so far. It wraps at 32 bits, which only a damaged file reaches.
    std::int32_t predictor = 0;
    /// The coefficients of the block being decoded, all zero between blocks.
    alignas(16) JpegLines<std::int32_t> coefficients{};

    void decodeBlock(JpegBitReader& bits, std::uint8_t* samples, std::size_t pitch);
};
