#include "framework/media/image/RiffPalette.h"

#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"

#include <algorithm>

namespace {

constexpr std::size_t k_mostEntries = 256;

} // namespace

std::vector<PaletteEntry> readRiffPalette(ByteView file, PaletteHeader header)
{
    LittleEndianReader reader(file);
    const bool checked = header == PaletteHeader::k_checked;
    const auto marker = [&](std::string_view expected) {
        const std::string_view found = asText(reader.readBytes(4));
        FDebug::checkFile(!checked || found == expected, "not a pal file");
    };
    marker("RIFF");
    reader.skip(4);
    marker("PAL ");
    marker("data");
    const std::size_t chunkSize = reader.readUInt();
    reader.skip(4);
    const std::size_t count =
        checked ? std::min(chunkSize / 4, k_mostEntries + 1) - std::min<std::size_t>(chunkSize / 4, 1) : k_mostEntries;
    std::vector<PaletteEntry> entries(count);
    for (PaletteEntry& entry : entries)
        std::ranges::copy(reader.readBytes(entry.size()), entry.begin());
    return entries;
}

Bytes writeRiffPalette(std::span<const PaletteEntry> entries)
{
    LittleEndianWriter writer;
    const auto chunkSize = static_cast<std::int64_t>(4 + 4 * entries.size());
    writer.writeBytes(asBytes("RIFF"));
    writer.writeInt32(12 + chunkSize);
    writer.writeBytes(asBytes("PAL "));
    writer.writeBytes(asBytes("data"));
    writer.writeInt32(chunkSize);
    writer.writeInt16(0x300);
    writer.writeInt16(static_cast<std::int64_t>(entries.size()));
    for (const PaletteEntry& entry : entries)
        writer.writeBytes(entry);
    return writer.take();
}
