#include "framework/scene/formats/ModelMaterialFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, ModelMaterialFile::Texture& texture)
{
    coder(texture.slot, texture.name, texture.coordinates);
}

/// The encoder has no `textureCount`: it writes the tracks that it is given.
template <class Coder>
static void code(Coder& coder, ModelMaterialFile& file, const ModelMaterialFile::TextureCount& textureCount)
{
    coder(file.diffuse, file.ambient, file.specular, file.extraColor);
    coder(file.extraA, file.power, file.extraB, file.extraC, file.frameOffset, file.mixed);
    if (file.mixed)
        coder(file.mixColor1, file.mixColor2);
    coder(file.opacity, file.textures);

    codeFlipBooks(coder, file.animations, textureCount);
}

ModelMaterialFile ModelMaterialFile::read(ByteView bytes, const TextureCount& textureCount)
{
    // Only the effect-shaded library reads these.
    return decodeWith<ModelMaterialFile>(bytes, ReaderOf::k_sceneLibrary, textureCount);
}

Bytes ModelMaterialFile::write() const
{
    return encode(*this, TextureCount());
}
