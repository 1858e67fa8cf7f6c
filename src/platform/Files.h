#pragma once

#include "platform/Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

/// An open file that several threads may read at once. Throws std::system_error when the system refuses.
class ReadableFile {
public:
    explicit ReadableFile(const std::string& path);

    std::uint64_t size() const { return m_size; }
    /// Returns the number of bytes read, which is short only at the end of the file.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> target) const;

private:
    std::string m_path;
    Descriptor m_descriptor;
    std::uint64_t m_size = 0;
};

/// Writes a file, and the folders that lead to it, and waits until it is on the disk. Throws std::system_error.
void writeAndSync(const std::string& path, std::span<const std::uint8_t> content);

/// Renames a file, replacing the target, and waits until the change is on the disk. Throws std::system_error.
void renameAndSync(const std::string& from, const std::string& to);

/// Writes beside the target, then renames: whatever happens, the file holds its old content or the new. A file that
/// is there keeps its permissions, and a new one follows the umask; with a plain file at `likePath`, neither allows
/// more than that file does. A link that leads to a plain file stays: the file that it leads to is replaced.
void replaceFile(const std::string& path, std::span<const std::uint8_t> content, const std::string& likePath = {});

} // namespace platform
