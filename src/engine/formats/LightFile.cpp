#include "engine/formats/LightFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, LightFile& file)
{
    coder(file.matrix);
    coder.reserved(12);
    coder(file.type);
    coder.reserved(4);
    coder(file.innerCone, file.outerCone, file.range, file.position, file.direction);
    coder.reserved(4);
    coder(file.ambient, file.diffuse, file.specular);
    coder.reserved(20);
    FDebug::checkFile(file.type >= LightFile::k_point && file.type <= LightFile::k_directional, "unknown light type");
}

LightFile LightFile::read(ByteView bytes)
{
    return decode<LightFile>(bytes);
}

Bytes LightFile::write() const
{
    return encode(*this);
}
