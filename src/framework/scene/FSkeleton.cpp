#include "framework/scene/FSkeleton.h"

#include <algorithm>

namespace {

/// What a bone that is not there stands on: it must stay valid for as long as the caller keeps it.
const FMatrix4 k_identity;

/// Bones place and turn, nothing more: whatever the file has in the fourth column, products of these matrices
/// combine only their axes and translations.
FMatrix4 affine(FMatrix4 matrix)
{
    matrix[3] = matrix[7] = matrix[11] = 0;
    matrix[15] = 1;
    return matrix;
}

} // namespace

FMatrix4 FBone::localMatrix() const
{
    FMatrix4 local = quaternionToMatrix(rotation);
    local.setTranslation(position);
    return local;
}

void FSkeleton::load(std::string_view path)
{
    take(readFileAs<SkeletonFile>(path));
}

void FSkeleton::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    if (const std::optional<ByteView> entry = container.entry(id))
        take(parseAs<SkeletonFile>(after(*entry, 12)));
}

void FSkeleton::take(const std::optional<SkeletonFile>& file)
{
    if (!file)
        return;
    for (const SkeletonFile::Bone& record : file->bones)
        m_bones.push_back({.key = record.nameHash, .parent = record.parent, .bind = affine(record.bindMatrix)});
    // The root's parent means nothing, whatever the file says.
    m_bones.front().parent = SkeletonFile::k_noParent;
}

/// Parents come first, so the parent's world matrix is already this frame's.
void FSkeleton::updateBone(FBone& bone)
{
    bone.world = bone.localMatrix();
    if (bone.parent != SkeletonFile::k_noParent)
        bone.world = bone.world * m_bones[bone.parent].world;
    bone.skinning = bone.bind * bone.world;
    bone.normal = invert(bone.skinning);
}

void FSkeleton::updatePose()
{
    for (FBone& bone : m_bones)
        updateBone(bone);
}

FBone* FSkeleton::findBone(std::uint32_t key)
{
    const auto bone = std::ranges::find(m_bones, key, &FBone::key);
    return bone == m_bones.end() ? nullptr : &*bone;
}

const FMatrix4& FSkeleton::worldMatrixOf(std::uint32_t key)
{
    for (FBone& bone : m_bones) {
        updateBone(bone);
        if (bone.key == key)
            return bone.world;
    }
    return k_identity;
}

const FMatrix4& FSkeleton::skinMatrixOf(std::uint32_t key) const
{
    const auto bone = std::ranges::find(m_bones, key, &FBone::key);
    if (bone != m_bones.end())
        return bone->skinning;
    return m_bones.empty() ? k_identity : m_bones.front().world;
}
