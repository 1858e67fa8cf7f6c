#pragma once

#include "framework/files/Bytes.h"

#include <optional>

/// Where one resource of a ".dir" file lies.
struct AGDirectoryEntry {
    std::uint32_t nameHash = 0;
    std::uint32_t offset = 0; ///< In `DirectoryFile::contents`.
    std::uint32_t size = 0;

    friend bool operator==(const AGDirectoryEntry&, const AGDirectoryEntry&) = default;
};

/// A ".dir" file: resources packed together, found by the hash of their names.
struct DirectoryFile {
    std::vector<AGDirectoryEntry> entries;
    Bytes contents;

    /// The name must be spelt exactly as it will be asked for.
    void add(std::string_view name, ByteView content);
    /// The first entry with that hash.
    std::optional<ByteView> find(std::uint32_t hash) const;

    static DirectoryFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const DirectoryFile&, const DirectoryFile&) = default;
};
