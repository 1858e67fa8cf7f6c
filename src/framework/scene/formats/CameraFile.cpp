#include "framework/scene/formats/CameraFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, CameraFile& file)
{
    coder(file.frameCount, file.eye);
    coder.reserved(4);
    coder(file.target);
    coder.reserved(4);
    coder(file.fieldOfView);
    FDebug::checkFile(!file.fieldOfView.isEmpty(), "the camera has no field of view");
}

CameraFile CameraFile::read(ByteView bytes)
{
    return decode<CameraFile>(bytes);
}

Bytes CameraFile::write() const
{
    return encode(*this);
}
