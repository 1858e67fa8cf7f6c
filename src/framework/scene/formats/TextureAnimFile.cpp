#include "framework/scene/formats/TextureAnimFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, TextureAnimFile& file)
{
    coder(file.slot, file.textures, file.names, file.frameCount, file.speed, file.framesPerSecond);
}

TextureAnimFile TextureAnimFile::read(ByteView bytes, ReaderOf reader)
{
    return decodeWith<TextureAnimFile>(bytes, reader);
}

Bytes TextureAnimFile::write() const
{
    return encode(*this);
}
