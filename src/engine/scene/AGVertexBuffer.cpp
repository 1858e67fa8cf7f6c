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
        const auto [p, n] = m_rest[record.position];
        // Whole rows at a time, the unused fourth column too, so that the compiler can use vector instructions.
        std::array<float, 4> position{}, normal{};
        for (std::size_t i = 0; i < record.boneCount; ++i) {
            const FMatrix4& move = bones[record.bones[i]].skinning;
            const FMatrix4& turn = bones[record.bones[i]].normalSkinning;
            const float weight = record.weights[i];
            for (std::size_t c = 0; c < position.size(); ++c) {
                position[c] += weight * (p.x * move[c] + p.y * move[4 + c] + p.z * move[8 + c] + move[12 + c]);
                normal[c] += weight * (n.x * turn[c] + n.y * turn[4 + c] + n.z * turn[8 + c]);
            }
        }
        m_points[record.position] = {{position[0], position[1], position[2]}, {normal[0], normal[1], normal[2]}};
    }
}
