#include "framework/scene/formats/ModelMaterialFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, ModelMaterialFile::Texture& texture)
{
    coder(texture.role, texture.name, texture.coordinates);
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

    const std::size_t animationCount = coder.count(file.animations);
    for (std::size_t i = 0; i < animationCount; ++i) {
        ModelMaterialFile::Animation& animation = elementAt(file.animations, i);
        coder(animation.role, animation.name);
        coder.elements(animation.coordinates,
                       textureCount ? textureCount(animation.name) : animation.coordinates.size());
    }
}

ModelMaterialFile ModelMaterialFile::read(ByteView bytes, const TextureCount& textureCount)
{
    return decode<ModelMaterialFile>(bytes, textureCount);
}

Bytes ModelMaterialFile::write() const
{
    return encode(*this, TextureCount());
}
