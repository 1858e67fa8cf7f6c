#include "framework/scene/formats/SkeletonFile.h"

#include "framework/scene/formats/Encoding.h"

template <class Coder>
static void code(Coder& coder, SkeletonFile::Bone& bone)
{
    coder(bone.nameHash, bone.bindMatrix, bone.parent);
}

template <class Coder>
static void code(Coder& coder, SkeletonFile& file)
{
    coder(file.bones);
    FDebug::checkFile(!file.bones.empty(), "the skeleton has no bone");
    for (std::size_t i = 1; i < file.bones.size(); ++i) {
        const std::uint16_t parent = file.bones[i].parent;
        FDebug::checkFile(parent == SkeletonFile::k_noParent || parent < i, "a bone comes before its parent");
    }
}

SkeletonFile SkeletonFile::read(ByteView bytes, ReaderOf reader)
{
    return decodeWith<SkeletonFile>(bytes, reader);
}

Bytes SkeletonFile::write() const
{
    return encode(*this);
}
