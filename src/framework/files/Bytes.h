#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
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
/// The same, or none with the cause when it cannot be opened or read.
std::optional<Bytes> readDiskFile(std::string_view path, std::error_code& cause);

/// Writes beside the file and renames the draft over it, so that the file holds its old content or the new whatever
/// happens. It allows no more than the file at `likePath` does, if there is one. Throws std::system_error.
void replaceDiskFile(const std::string& path, ByteView content, const std::string& likePath = {});

/// Renames a file of the disk, replacing the target, and waits until the change is there. Throws std::system_error.
void renameDiskFile(const std::string& from, const std::string& to);
