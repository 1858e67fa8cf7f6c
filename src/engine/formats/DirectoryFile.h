#pragma once

#include "framework/files/Bytes.h"

#include <optional>

/// A ".dir" file: resources packed together, found by the hash of their names.
struct DirectoryFile {
    struct Entry {
        std::uint32_t nameHash = 0;
        std::uint32_t offset = 0; ///< In `contents`.
        std::uint32_t size = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    std::vector<Entry> entries;
    Bytes contents;

    /// The name must be spelt exactly as it will be asked for.
    void add(std::string_view name, ByteView content);
    /// The first entry with that hash.
    std::optional<ByteView> find(std::uint32_t hash) const;

    static DirectoryFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const DirectoryFile&, const DirectoryFile&) = default;
};
