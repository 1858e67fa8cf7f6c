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
}

CameraFile CameraFile::read(ByteView bytes, ReaderOf reader)
{
    CameraFile file = decodeWith<CameraFile>(bytes, reader);
    // The library's camera keeps the field of view that it has.
    FDebug::checkFile(reader == ReaderOf::k_sceneLibrary || !file.fieldOfView.isEmpty(),
                      "the camera has no field of view");
    return file;
}

Bytes CameraFile::write() const
{
    return encode(*this);
}
