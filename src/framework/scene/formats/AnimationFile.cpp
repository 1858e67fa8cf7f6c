#include "framework/scene/formats/AnimationFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, SkinAnimationFile::BoneTrack& track)
{
    coder(track.bone);
    coder.reserved(4);
    coder(track.position, track.rotation);
}

template <class Coder>
static void code(Coder& coder, SkinAnimationFile& file)
{
    coder(file.frameCount, file.framesPerSecond, file.tracks, file.events);
}

template <class Coder>
static void code(Coder& coder, ModelAnimationFile& file)
{
    coder(file.header, file.position, file.rotation);
}

SkinAnimationFile SkinAnimationFile::read(ByteView bytes, ReaderOf reader)
{
    return decodeWith<SkinAnimationFile>(bytes, reader);
}

Bytes SkinAnimationFile::write() const
{
    return encode(*this);
}

ModelAnimationFile ModelAnimationFile::read(ByteView bytes, ReaderOf reader)
{
    return decodeWith<ModelAnimationFile>(bytes, reader);
}

Bytes ModelAnimationFile::write() const
{
    return encode(*this);
}
