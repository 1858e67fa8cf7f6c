#include "framework/scene/FSoftwareSkin.h"

#include "framework/scene/FSkeleton.h"

#include <algorithm>

std::size_t FSoftwareSkin::read(ByteView bytes)
{
    std::size_t end = 0;
    m_file = ModelFile::readSkin(bytes, end);
    // Until the bones first move them, the points are where the file put them.
    m_deformedPositions.clear();
    m_deformedNormals.clear();
    if (!m_file.skin.empty()) {
        m_deformedPositions = m_file.positions;
        m_deformedNormals = m_file.normals;
        m_deformedNormals.resize(m_file.positions.size());
    }
    m_deformations = 0;
    return end;
}

void FSoftwareSkin::deform(const FSkeleton& skeleton)
{
    if (m_file.skin.empty())
        return;
    const std::span<const FBone> bones = skeleton.bones();
    for (const ModelFile::SkinRecord& record : m_file.skin) {
        const std::span<const std::uint16_t> boneIndices = std::span(record.bones).first(record.boneCount);
        // A record on no position, or on a bone that the skeleton lacks, moves nothing; a position past the normals
        // moves with none.
        if (record.position >= m_file.positions.size() ||
            !std::ranges::all_of(boneIndices, [&](std::uint16_t bone) { return bone < bones.size(); }))
            continue;
        const FVector3 position = m_file.positions[record.position];
        const FVector3 normal = record.position < m_file.normals.size() ? m_file.normals[record.position] : FVector3{};
        FVector3 movedPosition;
        FVector3 movedNormal;
        for (std::size_t i = 0; i < boneIndices.size(); ++i) {
            const FBone& bone = bones[boneIndices[i]];
            // As stored: the weights are not brought to a sum of 1, nor the normal to a length of 1.
            movedPosition += transformPoint(position, bone.skinning) * record.weights[i];
            movedNormal += rotateByTranspose(bone.normal, normal) * record.weights[i];
        }
        m_deformedPositions[record.position] = movedPosition;
        m_deformedNormals[record.position] = movedNormal;
    }
    ++m_deformations;
}
