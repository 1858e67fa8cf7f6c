#pragma once

#include "framework/core/FMath.h"
#include "framework/files/ByteReader.h"
#include "framework/files/Bytes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// Many resources in one file, read whole: a directory from the hash of each resource's name to its entry. A resource
/// found in one names others by name, which come from the same container. The layout is in docs/formats.md.
class FResourceContainer {
public:
    /// A file that is not one is a file-corrupted failure.
    explicit FResourceContainer(Bytes file);

    /// For tests and tools: a container of the entries, each under its hash. Of two under one hash, the first counts.
    static Bytes write(const std::vector<std::pair<std::uint32_t, Bytes>>& entries);

    /// The entry's bytes, cut at the end of the file when its directory says more; none when it has no such entry.
    std::optional<ByteView> entry(std::uint32_t nameHash) const;

private:
    struct Place {
        std::uint32_t size;
        std::uint32_t offset;
    };

    Bytes m_file;
    std::map<std::uint32_t, Place> m_directory;
};

/// True, and the entry in `cursor`, when the container has one under the hash; false and an empty cursor otherwise.
bool lookupContainerEntry(const FResourceContainer& container, std::uint32_t nameHash, ByteView& cursor);
/// Appends the bytes up to the next zero byte, and leaves the reader past it.
void readName(LittleEndianReader& cursor, std::string& name);
/// 16 numbers in the order of the file.
FMatrix4 readMatrix(LittleEndianReader& stream);
