#include "framework/scene/formats/TextureAnimFile.h"

#include "framework/scene/formats/Encoding.h"

/// A container's entry ends at the speed.
template <class Coder>
static void code(Coder& coder, TextureAnimFile& file, bool entry = false)
{
    coder(file.slot, file.textures, file.names, file.frameCount, file.speed);
    if (!entry)
        coder(file.framesPerSecond);
}

TextureAnimFile TextureAnimFile::read(ByteView bytes, ReaderOf reader)
{
    return decodeWith<TextureAnimFile>(bytes, reader);
}

TextureAnimFile TextureAnimFile::readEntry(ByteView bytes)
{
    return decodeWith<TextureAnimFile>(bytes, ReaderOf::k_sceneLibrary, true);
}

Bytes TextureAnimFile::writeEntry() const
{
    return encode(*this, true);
}

Bytes TextureAnimFile::write() const
{
    return encode(*this);
}
