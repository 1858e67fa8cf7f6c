#include "framework/scene/FResourceContainer.h"

#include "framework/core/FDebug.h"
#include "framework/files/ByteWriter.h"

#include <algorithm>

namespace {

constexpr std::string_view k_magic = "VRC1";
/// The magic and the count, then a hash, a size and an offset for each entry.
constexpr std::size_t k_headerSize = 8;
constexpr std::size_t k_directoryEntrySize = 12;

} // namespace

FResourceContainer::FResourceContainer(Bytes file) : m_file(std::move(file))
{
    LittleEndianReader reader(m_file);
    FDebug::checkFile(asText(reader.readBytes(k_magic.size())) == k_magic, "not a resource container");
    const std::size_t count = reader.readUInt();
    FDebug::checkFile(count <= reader.remaining() / k_directoryEntrySize, "the container's directory is cut short");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t hash = reader.readUInt();
        const std::uint32_t size = reader.readUInt();
        m_directory.try_emplace(hash, Place{size, reader.readUInt()});
    }
}

Bytes FResourceContainer::write(const std::vector<std::pair<std::uint32_t, Bytes>>& entries)
{
    LittleEndianWriter writer;
    writer.writeBytes(asBytes(k_magic));
    writer.writeInt32(static_cast<std::int64_t>(entries.size()));
    std::size_t offset = k_headerSize + k_directoryEntrySize * entries.size();
    for (const auto& [hash, bytes] : entries) {
        writer.writeInt32(hash);
        writer.writeInt32(static_cast<std::int64_t>(bytes.size()));
        writer.writeInt32(static_cast<std::int64_t>(offset));
        offset += bytes.size();
    }
    for (const auto& entry : entries)
        writer.writeBytes(entry.second);
    return writer.take();
}

std::optional<ByteView> FResourceContainer::entry(std::uint32_t nameHash) const
{
    const auto found = m_directory.lower_bound(nameHash);
    if (found == m_directory.end() || found->first != nameHash)
        return std::nullopt;
    const std::size_t start = std::min<std::size_t>(found->second.offset, m_file.size());
    return ByteView(m_file).subspan(start, std::min<std::size_t>(found->second.size, m_file.size() - start));
}

bool lookupContainerEntry(const FResourceContainer& container, std::uint32_t nameHash, ByteView& cursor)
{
    const std::optional<ByteView> found = container.entry(nameHash);
    cursor = found.value_or(ByteView());
    return found.has_value();
}

void readName(LittleEndianReader& cursor, std::string& name)
{
    name += cursor.readCString();
}

FMatrix4 readMatrix(LittleEndianReader& stream)
{
    FMatrix4 matrix;
    for (float& element : matrix.m)
        element = stream.readFloat();
    return matrix;
}
