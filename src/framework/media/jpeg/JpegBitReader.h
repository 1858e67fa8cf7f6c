#pragma once

#include "framework/files/ByteReader.h"

/// Reads the bits of a JPEG scan, highest first, without the stuffed bytes.
///
/// It reads ahead, but never over a marker: from there on it hands out zeros, and `checkInsideScan` says whether
/// any of them were used. So the hot path needs no test for the end.
class JpegBitReader final {
public:
    explicit JpegBitReader(ByteView bytes) : m_bytes(bytes) {}

    /// Makes sure of 32 bits, which is enough for a code and the value that follows it.
    void fill()
    {
        if (m_count < 32)
            refill();
    }

    /// From 1 to 16 bits.
    int peek(int count) const { return static_cast<int>(m_bits >> (64 - count)); }
    void skip(int count)
    {
        m_bits <<= count;
        m_count -= count;
    }

    /// A signed value of so many bits, in the form that coefficients have.
    int readValue(int count)
    {
        const int bits = peek(count);
        skip(count);
        return bits >> (count - 1) ? bits : bits - (1 << count) + 1;
    }

    /// A failure if more bits were taken than the scan has.
    void checkInsideScan() const
    {
        if (m_count < m_padding)
            failAtMarker();
    }

    /// The number of bytes that the bits taken so far came from.
    std::size_t bytesUsed() const;

private:
    void refill();
    [[noreturn]] void failAtMarker() const;
    std::size_t skipFillBytes(std::size_t position) const;

    ByteView m_bytes;
    std::size_t m_position = 0;
    std::uint64_t m_bits = 0;
    int m_count = 0;
    int m_padding = 0;
};
