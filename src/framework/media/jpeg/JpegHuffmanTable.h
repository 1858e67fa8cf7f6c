#pragma once

#include "framework/media/jpeg/JpegBitReader.h"

#include <array>

/// One Huffman table of a JPEG file. Short codes, which are nearly all, are looked up in one step.
class JpegHuffmanTable final {
public:
    /// Reads the sixteen counts of codes, and their values.
    explicit JpegHuffmanTable(BigEndianReader& reader);

    /// Leaves at least 16 bits in the reader.
    int decode(JpegBitReader& bits) const
    {
        bits.fill();
        const ShortCode code = m_shortCodes[bits.peek(k_shortLength)];
        if (code.length == 0)
            return decodeLong(bits);
        bits.skip(code.length);
        return code.value;
    }

private:
    static constexpr int k_maxLength = 16;
    static constexpr int k_shortLength = 9;

    struct ShortCode {
        std::uint8_t length = 0;
        std::uint8_t value = 0;
    };

    int decodeLong(JpegBitReader& bits) const;

    Bytes m_values;
    std::array<ShortCode, 1 << k_shortLength> m_shortCodes{};
    /// By length: the first number that is no code, and what turns a code into the index of its value.
    std::array<int, k_maxLength + 1> m_endCode{};
    std::array<int, k_maxLength + 1> m_valueOffset{};
    int m_longest = 1;
};
