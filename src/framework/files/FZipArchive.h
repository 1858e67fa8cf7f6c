#pragma once

#include "framework/files/FFileEntry.h"

#include <vector>

/// The files of a zip archive, stored or deflated. Each is checked against its CRC once it has been read to its end.
std::vector<FFileHandle> readZipArchive(const FStreamHandle& archive);

/// A file made ready for an archive. Packing is the slow part, and can be done on any thread and kept.
struct FZipMember {
    enum Method : std::uint16_t { k_stored = 0, k_deflated = 8 };

    /// A file that deflating does not shrink is stored all the same.
    static FZipMember pack(std::string name, ByteView content, Method method = k_deflated);

    std::string name;
    Method method = k_stored;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    Bytes data;
};

/// The same members in the same order always give the same bytes.
Bytes writeZipArchive(std::span<const FZipMember> members);
