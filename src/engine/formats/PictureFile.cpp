#include "engine/formats/PictureFile.h"

#include "framework/media/PixelRecord.h"
#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, PictureFile& file)
{
    auto& [width, height] = file.size;
    coder(width, height);
    coder.reserved(8);
    coder(file.compressed);
    FDebug::checkFile(!file.size.isEmpty() && std::max(width, height) <= k_maxImageSide, "impossible picture size");
    FDebug::checkFile(!file.compressed || (width % 4 == 0 && height % 4 == 0),
                      "the sides of a compressed picture must be multiples of 4");
    coder.elements(file.indices, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    coder(file.palette);
}

/// The header is written in full, but nothing is asked of it when it is read.
template <class Coder>
static void code(Coder& coder, PaletteFile& file)
{
    using Tag = std::array<std::uint8_t, 4>;
    Tag container{'R', 'I', 'F', 'F'}, form{'P', 'A', 'L', ' '}, chunk{'d', 'a', 't', 'a'};
    std::uint16_t version = 0x300, entryCount = std::tuple_size_v<Palette>;
    std::uint32_t chunkSize = 4 + sizeof(Palette), containerSize = 12 + chunkSize;
    coder(container, containerSize, form, chunk, chunkSize, version, entryCount, file.palette);
}

PictureFile PictureFile::read(ByteView bytes)
{
    return decode<PictureFile>(bytes);
}

Bytes PictureFile::write() const
{
    return encode(*this);
}

PaletteFile PaletteFile::read(ByteView bytes)
{
    return decode<PaletteFile>(bytes);
}

Bytes PaletteFile::write() const
{
    return encode(*this);
}
