#include "framework/scene/formats/SceneLightFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, SceneLightFile& file)
{
    coder(file.world, file.unused1, file.kind, file.unused2, file.range, file.position, file.direction);
    coder(file.multiplier, file.ambient, file.diffuse, file.specular, file.rimPower, file.rimGloss, file.rimColor);
    coder.reserved(4);
}

SceneLightFile SceneLightFile::read(ByteView bytes)
{
    // Only the effect-shaded library reads these.
    return decodeWith<SceneLightFile>(bytes, ReaderOf::k_sceneLibrary);
}

Bytes SceneLightFile::write() const
{
    return encode(*this);
}
