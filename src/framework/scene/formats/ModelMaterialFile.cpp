#include "framework/scene/formats/ModelMaterialFile.h"

#include "framework/scene/formats/Encoding.h"

#include <cmath>

template <class Coder>
static void code(Coder& coder, ModelMaterialFile::Texture& texture)
{
    coder(texture.slot, texture.name, texture.coordinates);
}

/// Value C of a container's entry: a number, cut to a whole one toward zero; one past what 32 bits hold is 0.
template <class Coder>
static void codeEntryValue(Coder& coder, std::uint32_t& value)
{
    auto number = static_cast<float>(static_cast<std::int32_t>(value));
    coder(number);
    const bool whole = std::isfinite(number) && std::abs(number) < 2147483648.0f;
    value = whole ? static_cast<std::uint32_t>(static_cast<std::int32_t>(number)) : 0;
}

/// The encoder has no `textureCount`: it writes the tracks that it is given.
template <class Coder>
static void code(Coder& coder, ModelMaterialFile& file, const ModelMaterialFile::TextureCount& textureCount,
                 bool entry = false)
{
    coder(file.diffuse, file.ambient, file.specular, file.extraColor);
    coder(file.extraA, file.power, file.extraB);
    if (entry)
        codeEntryValue(coder, file.extraC);
    else
        coder(file.extraC);
    coder(file.frameOffset, file.mixed);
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

ModelMaterialFile ModelMaterialFile::readEntry(ByteView bytes, const TextureCount& textureCount)
{
    return decodeWith<ModelMaterialFile>(bytes, ReaderOf::k_sceneLibrary, textureCount, true);
}

Bytes ModelMaterialFile::writeEntry() const
{
    return encode(*this, TextureCount(), true);
}
