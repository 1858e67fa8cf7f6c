#include "contentc/build/JobCache.h"

#include "framework/core/FDebug.h"
#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"
#include "framework/files/FDigest.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace contentc {
namespace {

namespace fs = std::filesystem;

/// These are compressed already, and some are read from the middle while they play. A font is mostly a PNG: deflated
/// again, its metrics, which follow the PNG, could be read only by inflating all of it.
bool isStored(const OutputFile& file)
{
    constexpr std::string_view k_endings[] = {".png",     ".jpg",    ".j32",    ".font",
                                              ".gwvideo", ".theora", ".vorbis", ".speex"};
    return file.archive == Archive::k_none ||
           std::ranges::any_of(k_endings, [&](std::string_view ending) { return file.name.ends_with(ending); });
}

std::uint32_t checksum(ByteView bytes)
{
    return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

PackedFile readEntry(BigEndianReader& reader)
{
    PackedFile file{static_cast<Archive>(reader.readInt())};
    file.member.name = reader.readString();
    file.member.method = static_cast<FZipMember::Method>(reader.readInt());
    file.member.crc = reader.readUInt();
    file.member.size = reader.readUInt();
    file.member.data = toBytes(asBytes(reader.readString()));
    return file;
}

} // namespace

PackedFile PackedFile::pack(const OutputFile& file)
{
    const auto method = isStored(file) ? FZipMember::k_stored : FZipMember::k_deflated;
    return {file.archive, FZipMember::pack(file.name, file.content, method)};
}

OutputFile PackedFile::unpack() const
{
    if (member.method == FZipMember::k_stored)
        return {member.name, member.data, archive};
    Bytes content(member.size);
    z_stream stream{.next_in = const_cast<Bytef*>(member.data.data()),
                    .avail_in = static_cast<uInt>(member.data.size()),
                    .next_out = content.data(),
                    .avail_out = member.size};
    const bool whole = inflateInit2(&stream, -MAX_WBITS) == Z_OK && inflate(&stream, Z_FINISH) == Z_STREAM_END;
    inflateEnd(&stream);
    FDebug::checkFile(whole, "a cached file inflates");
    return {member.name, std::move(content), archive};
}

std::string JobCache::keyWithTools(const std::string& key) const
{
    return m_tools.empty() ? key : hexDigits(FDigest().add(m_tools).add(key).final());
}

std::optional<PackedOutput> JobCache::load(const std::string& key) const
{
    if (!fs::exists(pathOf(key)))
        return std::nullopt;
    const Bytes bytes = readDiskFile(pathOf(key));
    if (bytes.size() < sizeof(std::uint32_t))
        return std::nullopt;
    BigEndianReader reader{ByteView(bytes)};
    if (reader.readUInt() != checksum(ByteView(bytes).subspan(sizeof(std::uint32_t))))
        return std::nullopt;
    PackedOutput output;
    for (int count = reader.readInt(); count > 0; --count)
        output.push_back(readEntry(reader));
    return output;
}

void JobCache::store(const std::string& key, const PackedOutput& output) const
{
    BigEndianWriter body;
    body.writeInt32(std::ssize(output));
    for (const auto& [archive, member] : output) {
        body.writeInt32(static_cast<int>(archive));
        body.writeString(member.name);
        body.writeInt32(member.method);
        body.writeInt32(member.crc);
        body.writeInt32(member.size);
        body.writeString(asText(member.data));
    }
    BigEndianWriter entry;
    entry.writeInt32(checksum(body.bytes()));
    entry.writeBytes(body.bytes());
    writeWholeFile(pathOf(key), entry.bytes());
}

void writeWholeFile(const std::string& path, ByteView content)
{
    fs::create_directories(fs::absolute(path).parent_path());
    const std::string draft = fmt::format("{}.{:08x}.part", path, std::random_device()());
    std::ofstream file(draft, std::ios::binary);
    file << asText(content);
    file.close();
    std::error_code failure;
    if (file)
        fs::rename(draft, path, failure);
    if (!file || failure) {
        // Nor is the draft left beside it, as where the path names a folder.
        fs::remove(draft, failure);
        Location().fail("cannot write '{}'", path);
    }
}

void writeIfChanged(const std::string& path, std::string_view content)
{
    if (!fs::exists(path) || asText(readDiskFile(path)) != content)
        writeWholeFile(path, asBytes(content));
}

} // namespace contentc
