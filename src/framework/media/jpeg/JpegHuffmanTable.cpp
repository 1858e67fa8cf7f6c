#include "framework/media/jpeg/JpegHuffmanTable.h"

#include <numeric>

JpegHuffmanTable::JpegHuffmanTable(BigEndianReader& reader)
{
    const ByteView counts = reader.readBytes(k_maxLength);
    const int total = std::accumulate(counts.begin(), counts.end(), 0);
    if (total > 256)
        FDebug::corruptedFile().raise("DHT: accum ({}) < k_huffmanValueIndex", total);
    m_values = toBytes(reader.readBytes(total));

    int code = 0;
    int index = 0;
    for (int length = 1; length <= k_maxLength; ++length, code *= 2) {
        m_valueOffset[length] = index - code;
        m_endCode[length] = code + counts[length - 1];
        FDebug::checkFile(m_endCode[length] <= 1 << length, "DHT: too many codes of one length");

        for (; code < m_endCode[length]; ++code, ++index) {
            m_longest = length;
            if (const int spare = k_shortLength - length; spare >= 0)
                std::fill_n(&m_shortCodes[code << spare], 1 << spare,
                            ShortCode{static_cast<std::uint8_t>(length), m_values[index]});
        }
    }
}

int JpegHuffmanTable::decodeLong(JpegBitReader& bits) const
{
    for (int length = k_shortLength + 1; length <= m_longest; ++length) {
        if (const int code = bits.peek(length); code < m_endCode[length]) {
            bits.skip(length);
            return m_values[code + m_valueOffset[length]];
        }
    }

    const int code = bits.peek(m_longest);
    bits.skip(m_longest);
    bits.checkInsideScan();
    FDebug::corruptedFile().raise("Huffman: code ({}) < maxcode[ml ({})] ({})", code, m_longest, m_endCode[m_longest]);
}
