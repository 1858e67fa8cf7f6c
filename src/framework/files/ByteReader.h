#pragma once

#include "framework/core/FDebug.h"
#include "framework/files/Bytes.h"

#include <algorithm>
#include <bit>
#include <string>

/// The one way binary input is read. Going past the end is a file-corrupted failure. It does not own the bytes.
/// Floats are little-endian in either byte order.
template <std::endian Order>
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : m_bytes(bytes) {}

    std::size_t size() const { return m_bytes.size(); }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return size() - m_position; }
    bool atEnd() const { return remaining() == 0; }

    void seek(std::size_t position)
    {
        FDebug::checkFile(position <= size(), "No more bytes");
        m_position = position;
    }
    void skip(std::size_t count) { readBytes(count); }

    ByteView readBytes(std::size_t count)
    {
        FDebug::checkFile(count <= remaining(), "No more bytes");
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    std::uint8_t readUChar()
    {
        FDebug::checkFile(!atEnd(), "val != eof");
        return m_bytes[m_position++];
    }
    std::int8_t readChar() { return static_cast<std::int8_t>(readUChar()); }
    bool readBool() { return readUChar() != 0; }
    std::uint16_t readUShort() { return static_cast<std::uint16_t>(readUnsigned<2, Order>()); }
    std::int16_t readShort() { return static_cast<std::int16_t>(readUShort()); }
    std::uint32_t readUInt() { return readUnsigned<4, Order>(); }
    std::int32_t readInt() { return static_cast<std::int32_t>(readUInt()); }
    float readFloat() { return std::bit_cast<float>(readUnsigned<4, std::endian::little>()); }

    /// A 32-bit count of things that take at least `bytesEach` bytes; a failure when the rest cannot hold them.
    std::size_t readCount(std::size_t bytesEach = 1)
    {
        const std::size_t count = readUInt();
        FDebug::checkFile(count <= remaining() / bytesEach, "No more bytes");
        return count;
    }

    /// A 32-bit length, then that many bytes.
    std::string readString() { return std::string(asText(readBytes(readCount()))); }

    /// The bytes up to a zero, which is read too.
    std::string readCString()
    {
        const std::string_view rest = asText(m_bytes.subspan(m_position));
        const std::size_t length = std::min(rest.find('\0'), rest.size());
        skip(length + 1);
        return std::string(rest.substr(0, length));
    }

private:
    template <std::size_t Size, std::endian ValueOrder>
    std::uint32_t readUnsigned()
    {
        const ByteView bytes = readBytes(Size);
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < Size; ++i)
            value = value << 8 | bytes[ValueOrder == std::endian::big ? i : Size - 1 - i];
        return value;
    }

    ByteView m_bytes;
    std::size_t m_position = 0;
};

/// For the framework's own formats.
using BigEndianReader = ByteReader<std::endian::big>;
/// For zip archives and 3D files.
using LittleEndianReader = ByteReader<std::endian::little>;
