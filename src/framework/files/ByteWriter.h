#pragma once

#include "framework/files/Bytes.h"

#include <algorithm>
#include <bit>
#include <utility>

/// Writes what ByteReader reads.
template <std::endian Order>
class ByteWriter {
public:
    std::size_t size() const { return m_bytes.size(); }
    const Bytes& bytes() const { return m_bytes; }
    Bytes take() { return std::exchange(m_bytes, {}); }

    void writeBytes(ByteView bytes)
    {
        m_bytes.resize(size() + bytes.size());
        std::ranges::copy_backward(bytes, m_bytes.end());
    }
    void writeByte(std::int64_t value) { writeUnsigned<1, Order>(value); }
    void writeInt16(std::int64_t value) { writeUnsigned<2, Order>(value); }
    void writeInt32(std::int64_t value) { writeUnsigned<4, Order>(value); }
    void writeFloat(float value) { writeUnsigned<4, std::endian::little>(std::bit_cast<std::uint32_t>(value)); }

    void writeString(std::string_view text)
    {
        writeInt32(static_cast<std::int64_t>(text.size()));
        writeBytes(asBytes(text));
    }

    void writeCString(std::string_view text)
    {
        writeBytes(asBytes(text));
        writeByte(0);
    }

private:
    template <int Size, std::endian ValueOrder>
    void writeUnsigned(std::int64_t value)
    {
        for (int i = 0; i < Size; ++i)
            m_bytes.push_back(
                static_cast<std::uint8_t>(value >> 8 * (ValueOrder == std::endian::big ? Size - 1 - i : i)));
    }

    Bytes m_bytes;
};

using BigEndianWriter = ByteWriter<std::endian::big>;
using LittleEndianWriter = ByteWriter<std::endian::little>;
