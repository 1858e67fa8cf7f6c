#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The two hashes that names are looked up by. Both rest on the CRC-32 table of polynomial 0xEDB88320.

inline constexpr auto k_crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value >> 1) ^ (value & 1 ? 0xEDB88320 : 0);
        table[byte] = value;
    }
    return table;
}();

/// For 3D resources, bones and models: starts from 0 and is not inverted, so it is not the standard checksum.
constexpr std::uint32_t hashName(std::string_view name, std::uint32_t hash = 0)
{
    for (const char character : name)
        hash = (hash >> 8) ^ k_crcTable[(hash ^ static_cast<std::uint8_t>(character)) & 0xFF];
    return hash;
}

/// For widget names and types: the standard CRC-32.
constexpr std::uint32_t nameKey(std::string_view name)
{
    return ~hashName(name, ~std::uint32_t{0});
}
