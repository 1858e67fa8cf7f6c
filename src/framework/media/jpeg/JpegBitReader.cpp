#include "framework/media/jpeg/JpegBitReader.h"

namespace {

constexpr std::uint8_t k_escape = 0xFF;

} // namespace

void JpegBitReader::refill()
{
    for (; m_count <= 56; m_count += 8) {
        std::uint64_t byte = 0;
        if (m_position < m_bytes.size() && m_bytes[m_position] != k_escape) {
            byte = m_bytes[m_position++];
        } else if (const std::size_t next = skipFillBytes(m_position); next < m_bytes.size() && m_bytes[next] == 0) {
            byte = k_escape;
            m_position = next + 1;
        } else {
            m_padding += 8;
        }
        m_bits |= byte << (56 - m_count);
    }
}

std::size_t JpegBitReader::bytesUsed() const
{
    std::size_t position = m_position;
    for (int unused = (m_count - m_padding) / 8; unused > 0; --unused) {
        if (m_bytes[--position] == 0) {
            while (position > 0 && m_bytes[position - 1] == k_escape)
                --position;
        }
    }
    return position;
}

void JpegBitReader::failAtMarker() const
{
    BigEndianReader rest(m_bytes.subspan(skipFillBytes(m_position)));
    FDebug::corruptedFile().raise("Escape: supp ({}) == 0xff || supp == 0x00", rest.readUChar());
}

std::size_t JpegBitReader::skipFillBytes(std::size_t position) const
{
    while (position < m_bytes.size() && m_bytes[position] == k_escape)
        ++position;
    return position;
}
