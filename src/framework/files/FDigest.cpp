#include "framework/files/FDigest.h"

#include <fmt/core.h>

#include <algorithm>
#include <bit>

// Computed here rather than by a general cryptography library, whose first digest sets up tables for every algorithm
// that it offers: about 2 MB more of it resident for the two checksums that the game takes.

void FDigest::restart()
{
    m_state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    m_filled = 0;
    m_length = 0;
}

void FDigest::mixBlock()
{
    std::array<std::uint32_t, 80> words{};
    for (std::size_t i = 0; i < 16; ++i)
        words[i] = std::uint32_t{m_block[4 * i]} << 24 | std::uint32_t{m_block[4 * i + 1]} << 16 |
                   std::uint32_t{m_block[4 * i + 2]} << 8 | m_block[4 * i + 3];
    for (std::size_t i = 16; i < 80; ++i)
        words[i] = std::rotl(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);

    auto [a, b, c, d, e] = m_state;
    for (std::size_t i = 0; i < 80; ++i) {
        std::uint32_t mixed = 0;
        std::uint32_t constant = 0;
        if (i < 20) {
            mixed = (b & c) | (~b & d);
            constant = 0x5A827999;
        } else if (i < 40) {
            mixed = b ^ c ^ d;
            constant = 0x6ED9EBA1;
        } else if (i < 60) {
            mixed = (b & c) | (b & d) | (c & d);
            constant = 0x8F1BBCDC;
        } else {
            mixed = b ^ c ^ d;
            constant = 0xCA62C1D6;
        }
        const std::uint32_t next = std::rotl(a, 5) + mixed + e + constant + words[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
}

FDigest& FDigest::add(ByteView bytes)
{
    m_length += bytes.size();
    while (!bytes.empty()) {
        const std::size_t taken = std::min(bytes.size(), m_block.size() - m_filled);
        std::copy_n(bytes.begin(), taken, m_block.begin() + static_cast<std::ptrdiff_t>(m_filled));
        m_filled += taken;
        bytes = bytes.subspan(taken);
        if (m_filled == m_block.size()) {
            mixBlock();
            m_filled = 0;
        }
    }
    return *this;
}

FDigest::Value FDigest::final()
{
    // A one bit, zeros up to the last eight bytes of a block, and the length in bits, most significant byte first.
    const std::uint64_t bits = m_length * 8;
    m_block[m_filled++] = 0x80;
    if (m_filled > m_block.size() - 8) {
        std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(m_filled), m_block.end(), std::uint8_t{0});
        mixBlock();
        m_filled = 0;
    }
    std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(m_filled), m_block.end() - 8, std::uint8_t{0});
    for (int i = 0; i < 8; ++i)
        m_block[m_block.size() - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    mixBlock();

    Value value{};
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = static_cast<std::uint8_t>(m_state[i / 4] >> (24 - 8 * (i % 4)));
    restart();
    return value;
}

std::string hexDigits(ByteView bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes)
        text += fmt::format("{:02x}", byte);
    return text;
}
