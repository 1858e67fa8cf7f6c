#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

/// The content of a file, or of part of one.
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView asBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view asText(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes toBytes(ByteView bytes)
{
    return {bytes.begin(), bytes.end()};
}

/// A whole file of the disk, not of the archives. A failure when it cannot be read.
Bytes readDiskFile(std::string_view path);
