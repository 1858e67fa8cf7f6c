#include "engine/scene/AGVertexBuffer.h"

#include "engine/animation/AGSkin.h"

namespace {

using Bounds = std::pair<FVector3, FVector3>;

constexpr Bounds k_noBounds{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};

Bounds unite(const Bounds& a, const Bounds& b)
{
    return {{std::min(a.first.x, b.first.x), std::min(a.first.y, b.first.y), std::min(a.first.z, b.first.z)},
            {std::max(a.second.x, b.second.x), std::max(a.second.y, b.second.y), std::max(a.second.z, b.second.z)}};
}

} // namespace

AGVertexBuffer::AGVertexBuffer(const ModelFile& file) : m_records(file.skin)
{
    for (std::size_t i = 0; i < file.positions.size(); ++i)
        m_points.push_back({file.positions[i], file.normals[i]});
    if (hasSkin())
        m_rest = m_points;
    for (const ModelFile::SkinRecord& record : m_records)
        m_bonesNeeded = std::max<std::size_t>(m_bonesNeeded, std::ranges::max(record.bones) + 1u);

    std::vector<bool> skinned(m_points.size());
    for (const ModelFile::SkinRecord& record : m_records)
        if (record.position < skinned.size())
            skinned[record.position] = true;
    m_bounds = m_unskinnedBounds = k_noBounds;
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const Bounds point{m_points[i].position, m_points[i].position};
        m_bounds = unite(m_bounds, point);
        if (!skinned[i])
            m_unskinnedBounds = unite(m_unskinnedBounds, point);
    }
}

Bounds AGVertexBuffer::boundsOf(std::span<const std::uint16_t> points) const
{
    Bounds bounds = k_noBounds;
    for (const std::uint16_t index : points)
        bounds = unite(bounds, {m_points[index].position, m_points[index].position});
    return bounds;
}

void AGVertexBuffer::skin(const AGSkin& skeleton)
{
    const std::vector<AGBone>& bones = skeleton.bones();
    std::array<float, 4> low{INFINITY, INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY, -INFINITY};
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
        for (std::size_t c = 0; c < position.size(); ++c) {
            low[c] = std::min(low[c], position[c]);
            high[c] = std::max(high[c], position[c]);
        }
        m_points[record.position] = {{position[0], position[1], position[2]}, {normal[0], normal[1], normal[2]}};
    }
    m_bounds = unite(m_unskinnedBounds, {{low[0], low[1], low[2]}, {high[0], high[1], high[2]}});
}
