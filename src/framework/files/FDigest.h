#pragma once

#include "framework/files/Bytes.h"

#include <array>
#include <cstdint>
#include <string>

/// SHA-1 over bytes that arrive in pieces.
class FDigest {
public:
    using Value = std::array<std::uint8_t, 20>;

    FDigest() { restart(); }

    FDigest& add(ByteView bytes);
    FDigest& add(std::string_view text) { return add(asBytes(text)); }
    /// The digest of all that was added; the object then starts over.
    Value final();

private:
    void restart();
    void mixBlock();

    std::array<std::uint32_t, 5> m_state{};
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_filled = 0;   ///< Bytes of `m_block` that hold input.
    std::uint64_t m_length = 0; ///< Bytes added since the start.
};

/// Two lower-case digits a byte.
std::string hexDigits(ByteView bytes);
