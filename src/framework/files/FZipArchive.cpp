#include "framework/files/FZipArchive.h"

#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"
#include "framework/files/FZipStreambuf.h"

#define ZLIB_CONST
#include <zlib.h>

namespace {

constexpr std::uint32_t k_localSignature = 0x04034B50;
constexpr std::uint32_t k_directorySignature = 0x02014B50;
constexpr std::uint32_t k_endSignature = 0x06054B50;
constexpr std::uint32_t k_zip64LocatorSignature = 0x07064B50;
constexpr std::size_t k_zip64LocatorSize = 20;
/// In a zip64 archive the 32-bit fields that do not hold their value say so with all ones.
constexpr std::uint32_t k_zip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t k_zip64CountMarker = 0xFFFF;
constexpr const char* k_zip64Refused = "The archive is in the zip64 form, which is not supported";
constexpr std::size_t k_localHeaderSize = 30;
constexpr std::size_t k_endRecordSize = 22;
constexpr std::size_t k_longestComment = 0xFFFF;
constexpr std::uint16_t k_flagEncrypted = 0x0001;
constexpr std::uint16_t k_flagUtf8Name = 0x0800;
constexpr std::uint16_t k_methodDeflate64 = 9;
constexpr std::uint16_t k_version = 20;
constexpr std::uint16_t k_firstOfJanuary1980 = 0x0021;
/// No deflated data unpacks to more than this many times its size.
constexpr std::uint64_t k_greatestRatio = 1032;

struct DirectoryEntry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t headerOffset = 0;
};

Bytes readRange(const FStreamHandle& archive, std::uint64_t offset, std::uint64_t size)
{
    const auto stream = archive.lock();
    stream->seek(offset);
    return stream->readBytes(size);
}

/// The end record comes last but for a comment of unknown length, so it is searched for from the back.
Bytes readDirectory(const FStreamHandle& archive)
{
    const std::uint64_t archiveSize = archive->size();
    const std::uint64_t tailSize = std::min<std::uint64_t>(archiveSize, k_endRecordSize + k_longestComment);
    const Bytes tail = readRange(archive, archiveSize - tailSize, tailSize);
    for (std::size_t length = k_endRecordSize; length <= tail.size(); ++length) {
        LittleEndianReader record(ByteView(tail).last(length));
        if (record.readUInt() != k_endSignature)
            continue;
        record.skip(6); // Disk numbers and the entries on this disk.
        const std::uint16_t count = record.readUShort();
        const std::uint32_t size = record.readUInt();
        const std::uint32_t offset = record.readUInt();
        if (const std::size_t commentLength = record.readUShort(); commentLength != record.remaining())
            continue;
        const std::size_t start = tail.size() - length;
        const bool locator = start >= k_zip64LocatorSize &&
                             LittleEndianReader(ByteView(tail).subspan(start - k_zip64LocatorSize)).readUInt() ==
                                 k_zip64LocatorSignature;
        FDebug::checkFile(!locator && count != k_zip64CountMarker && size != k_zip64Marker && offset != k_zip64Marker,
                          k_zip64Refused);
        return readRange(archive, offset, size);
    }
    FDebug::Failure(FMessage::k_fileCorrupted).raise("Not a zip archive, or cut short");
}

DirectoryEntry readDirectoryEntry(LittleEndianReader& reader)
{
    FDebug::checkFile(reader.readUInt() == k_directorySignature, "The archive's directory is damaged");
    DirectoryEntry entry;
    reader.skip(4); // Versions.
    entry.flags = reader.readUShort();
    entry.method = reader.readUShort();
    reader.skip(4); // Time and date.
    entry.crc = reader.readUInt();
    entry.packedSize = reader.readUInt();
    entry.size = reader.readUInt();
    const std::size_t nameLength = reader.readUShort();
    const std::size_t extraLength = reader.readUShort();
    const std::size_t commentLength = reader.readUShort();
    reader.skip(8); // Disk number and attributes.
    entry.headerOffset = reader.readUInt();
    entry.name = asText(reader.readBytes(nameLength));
    reader.skip(extraLength + commentLength);
    FDebug::checkFile(entry.packedSize != k_zip64Marker && entry.size != k_zip64Marker &&
                          entry.headerOffset != k_zip64Marker,
                      k_zip64Refused);
    return entry;
}

FStreamHandle openEntry(const FStreamHandle& archive, const DirectoryEntry& entry)
{
    const FDebug::Subject outer(archive->name());
    const FDebug::Subject inner(entry.name);
    FDebug::checkFile(!(entry.flags & k_flagEncrypted), "Encrypted entries are not supported");
    FDebug::checkFile(entry.method != k_methodDeflate64, "The deflate64 method is not supported");

    const Bytes header = readRange(archive, entry.headerOffset, k_localHeaderSize);
    LittleEndianReader reader(header);
    FDebug::checkFile(reader.readUInt() == k_localSignature, "The entry's header is damaged");
    reader.seek(k_localHeaderSize - 4);
    const std::uint64_t nameLength = reader.readUShort();
    const std::uint64_t offset = entry.headerOffset + k_localHeaderSize + nameLength + reader.readUShort();
    FStreamHandle data = makeSubStream(archive, offset, entry.packedSize, entry.name);

    if (entry.method == FZipMember::k_stored) {
        FDebug::checkFile(entry.size == entry.packedSize, "The entry's sizes disagree");
        return makeStoredStream(std::move(data), entry.crc);
    }
    FDebug::checkFile(entry.method == FZipMember::k_deflated, "Unknown compression method");
    FDebug::checkFile(entry.size <= entry.packedSize * k_greatestRatio, "The entry's sizes disagree");
    return makeInflatingStream(std::move(data), entry.size, entry.crc);
}

Bytes deflateBytes(ByteView content)
{
    z_stream deflater{};
    if (deflateInit2(&deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    Bytes packed(deflateBound(&deflater, content.size()));
    deflater.next_in = content.data();
    deflater.avail_in = static_cast<uInt>(content.size());
    deflater.next_out = packed.data();
    deflater.avail_out = static_cast<uInt>(packed.size());
    deflate(&deflater, Z_FINISH);
    packed.resize(deflater.total_out);
    deflateEnd(&deflater);
    return packed;
}

/// The fields that an entry's own header and its place in the directory share.
void writeDescription(LittleEndianWriter& writer, const FZipMember& member)
{
    writer.writeInt16(k_version);
    writer.writeInt16(k_flagUtf8Name);
    writer.writeInt16(member.method);
    writer.writeInt16(0);
    writer.writeInt16(k_firstOfJanuary1980);
    writer.writeInt32(member.crc);
    writer.writeInt32(std::ssize(member.data));
    writer.writeInt32(member.size);
    writer.writeInt16(std::ssize(member.name));
    writer.writeInt16(0); // No extra field.
}

} // namespace

std::vector<FFileHandle> readZipArchive(const FStreamHandle& archive)
{
    const FDebug::Subject subject(archive->name());
    const Bytes directory = readDirectory(archive);
    std::vector<FFileHandle> files;
    for (LittleEndianReader reader(directory); !reader.atEnd();) {
        const DirectoryEntry entry = readDirectoryEntry(reader);
        if (!entry.name.ends_with('/'))
            files.push_back(makeHandle<FFileEntry>(entry.name, [archive, entry] { return openEntry(archive, entry); }));
    }
    return files;
}

FZipMember FZipMember::pack(std::string name, ByteView content, Method method)
{
    FZipMember member{.name = std::move(name),
                      .crc = static_cast<std::uint32_t>(crc32_z(0, content.data(), content.size())),
                      .size = static_cast<std::uint32_t>(content.size())};
    if (method == k_deflated) {
        member.data = deflateBytes(content);
        if (member.data.size() < content.size())
            member.method = k_deflated;
    }
    if (member.method == k_stored)
        member.data = toBytes(content);
    return member;
}

Bytes writeZipArchive(std::span<const FZipMember> members)
{
    LittleEndianWriter archive;
    LittleEndianWriter directory;
    for (const FZipMember& member : members) {
        directory.writeInt32(k_directorySignature);
        directory.writeInt16(k_version);
        writeDescription(directory, member);
        directory.writeBytes(Bytes(10)); // No comment, first disk, no attributes.
        directory.writeInt32(std::ssize(archive));
        directory.writeBytes(asBytes(member.name));

        archive.writeInt32(k_localSignature);
        writeDescription(archive, member);
        archive.writeBytes(asBytes(member.name));
        archive.writeBytes(member.data);
    }
    const std::int64_t directoryOffset = std::ssize(archive);
    FDebug::check(members.size() < 0xFFFF && directoryOffset < 0xFFFFFFFF, "Too much for one zip archive");

    archive.writeBytes(directory.bytes());
    archive.writeInt32(k_endSignature);
    archive.writeInt32(0); // One disk.
    archive.writeInt16(std::ssize(members));
    archive.writeInt16(std::ssize(members));
    archive.writeInt32(std::ssize(directory));
    archive.writeInt32(directoryOffset);
    archive.writeInt16(0); // No comment.
    return archive.take();
}
