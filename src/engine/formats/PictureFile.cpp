#include "engine/formats/PictureFile.h"

#include "framework/media/PixelRecord.h"
#include "framework/media/image/RiffPalette.h"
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

PictureFile PictureFile::read(ByteView bytes)
{
    return decode<PictureFile>(bytes);
}

Bytes PictureFile::write() const
{
    return encode(*this);
}

/// The header is written in full, but nothing is asked of it when it is read.
PaletteFile PaletteFile::read(ByteView bytes)
{
    PaletteFile file;
    std::ranges::copy(readRiffPalette(bytes, PaletteHeader::k_skipped), file.palette.begin());
    return file;
}

Bytes PaletteFile::write() const
{
    return writeRiffPalette(palette);
}
