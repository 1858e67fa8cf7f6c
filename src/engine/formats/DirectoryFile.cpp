#include "engine/formats/DirectoryFile.h"

#include "framework/core/Hash.h"
#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"

namespace {

constexpr std::size_t k_entryBytes = 12;

std::uint32_t tableSize(const DirectoryFile& file)
{
    return static_cast<std::uint32_t>(4 + k_entryBytes * file.entries.size());
}

} // namespace

void DirectoryFile::add(std::string_view name, ByteView content)
{
    entries.push_back(
        {hashName(name), static_cast<std::uint32_t>(contents.size()), static_cast<std::uint32_t>(content.size())});
    contents.insert(contents.end(), content.begin(), content.end());
}

std::optional<ByteView> DirectoryFile::find(std::uint32_t hash) const
{
    const auto entry = std::ranges::find(entries, hash, &AGDirectoryEntry::nameHash);
    if (entry == entries.end())
        return std::nullopt;
    return ByteView(contents).subspan(entry->offset, entry->size);
}

DirectoryFile DirectoryFile::read(ByteView bytes)
{
    LittleEndianReader reader(bytes);
    DirectoryFile file;
    file.entries.resize(reader.readCount(k_entryBytes));
    for (AGDirectoryEntry& entry : file.entries) {
        entry = {reader.readUInt(), reader.readUInt(), reader.readUInt()};
        FDebug::checkFile(entry.offset >= tableSize(file) && std::uint64_t{entry.offset} + entry.size <= bytes.size(),
                          "an entry lies outside the contents");
        entry.offset -= tableSize(file);
    }
    file.contents = toBytes(reader.readBytes(reader.remaining()));
    return file;
}

Bytes DirectoryFile::write() const
{
    LittleEndianWriter writer;
    writer.writeInt32(std::ssize(entries));
    for (const AGDirectoryEntry& entry : entries) {
        writer.writeInt32(entry.nameHash);
        writer.writeInt32(tableSize(*this) + entry.offset);
        writer.writeInt32(entry.size);
    }
    writer.writeBytes(contents);
    return writer.take();
}
