#include "engine/scene/AGVertexBuffer.h"

#include "engine/animation/AGSkin.h"

AGVertexBuffer::AGVertexBuffer(const ModelFile& file) : m_records(file.skin)
{
    for (std::size_t i = 0; i < file.positions.size(); ++i)
        m_points.push_back({file.positions[i], file.normals[i]});
    if (hasSkin())
        m_rest = m_points;
    for (const ModelFile::SkinRecord& record : m_records)
        m_bonesNeeded = std::max<std::size_t>(m_bonesNeeded, std::ranges::max(record.bones) + 1u);
}

void AGVertexBuffer::skin(const AGSkin& skeleton)
{
    const std::vector<AGBone>& bones = skeleton.bones();
    for (const ModelFile::SkinRecord& record : m_records) {
        const Point& rest = m_rest[record.position];
        Point sum;
        for (std::size_t i = 0; i < record.boneCount; ++i) {
            const AGBone& bone = bones[record.bones[i]];
            sum.position += transformPoint(rest.position, bone.skinning) * record.weights[i];
            sum.normal += rotateByTranspose(bone.inverseSkinning, rest.normal) * record.weights[i];
        }
        m_points[record.position] = sum;
    }
}
