#include "engine/formats/MaterialFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, MaterialFile::Texture& texture)
{
    coder(texture.slot, texture.name, texture.coordinates);
}

/// The encoder has no `textureCount`: it writes the tracks that it is given.
template <class Coder>
static void code(Coder& coder, MaterialFile& file, const MaterialFile::TextureCount& textureCount)
{
    coder(file.diffuse, file.ambient, file.specular);
    coder.reserved(28);
    coder(file.power);
    coder.reserved(12);
    bool hasExtraVectors = false;
    coder(hasExtraVectors);
    coder.reserved(hasExtraVectors ? 24 : 0);
    coder(file.opacity, file.textures);

    codeFlipBooks(coder, file.animations, textureCount);
}

MaterialFile MaterialFile::read(ByteView bytes, const TextureCount& textureCount)
{
    return decode<MaterialFile>(bytes, textureCount);
}

Bytes MaterialFile::write() const
{
    return encode(*this, TextureCount());
}
