#include "engine/scene/AGVertexBuffer.h"

#include "engine/animation/AGSkin.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using Bounds = std::pair<FVector3, FVector3>;
using Point = AGVertexBuffer::Point;
using Records = std::span<const ModelFile::SkinRecord>;

constexpr Bounds k_noBounds{{INFINITY, INFINITY, INFINITY}, {-INFINITY, -INFINITY, -INFINITY}};

Bounds unite(const Bounds& a, const Bounds& b)
{
    return {{std::min(a.first.x, b.first.x), std::min(a.first.y, b.first.y), std::min(a.first.z, b.first.z)},
            {std::max(a.second.x, b.second.x), std::max(a.second.y, b.second.y), std::max(a.second.z, b.second.z)}};
}

/// Skins the points that the records name, and gives the box round them.
Bounds skinPlainly(Records records, const std::vector<AGBone>& bones, const std::vector<Point>& rest,
                   std::vector<Point>& points)
{
    std::array<float, 4> low{INFINITY, INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY, -INFINITY};
    for (const ModelFile::SkinRecord& record : records) {
        const auto [p, n] = rest[record.position];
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
        points[record.position] = {{position[0], position[1], position[2]}, {normal[0], normal[1], normal[2]}};
    }
    return {{low[0], low[1], low[2]}, {high[0], high[1], high[2]}};
}

#if defined(__x86_64__)

/// The plain loop's operations in its order, with a point's position in the lower four floats of each vector and its
/// normal in the upper four. The normal has no fourth row, so -0 stands in for it, which leaves every float that it is
/// added to as it was. Nothing is fused into a multiply-add, so the bits come out the same.
__attribute__((target("avx"))) Bounds skinWide(Records records, const std::vector<AGBone>& bones,
                                               const std::vector<Point>& rest, std::vector<Point>& points)
{
    const __m128 negativeZero = _mm_set1_ps(-0.0f);
    __m128 low = _mm_set1_ps(INFINITY), high = _mm_set1_ps(-INFINITY);
    for (const ModelFile::SkinRecord& record : records) {
        const auto& [p, n] = rest[record.position];
        const __m256 x = _mm256_set_m128(_mm_set1_ps(n.x), _mm_set1_ps(p.x));
        const __m256 y = _mm256_set_m128(_mm_set1_ps(n.y), _mm_set1_ps(p.y));
        const __m256 z = _mm256_set_m128(_mm_set1_ps(n.z), _mm_set1_ps(p.z));
        __m256 sum = _mm256_setzero_ps();
        for (std::size_t i = 0; i < record.boneCount; ++i) {
            const float* move = bones[record.bones[i]].skinning.m.data();
            const float* turn = bones[record.bones[i]].normalSkinning.m.data();
            const __m256 row0 = _mm256_set_m128(_mm_loadu_ps(turn), _mm_loadu_ps(move));
            const __m256 row1 = _mm256_set_m128(_mm_loadu_ps(turn + 4), _mm_loadu_ps(move + 4));
            const __m256 row2 = _mm256_set_m128(_mm_loadu_ps(turn + 8), _mm_loadu_ps(move + 8));
            const __m256 row3 = _mm256_set_m128(negativeZero, _mm_loadu_ps(move + 12));
            __m256 moved = _mm256_add_ps(_mm256_mul_ps(x, row0), _mm256_mul_ps(y, row1));
            moved = _mm256_add_ps(moved, _mm256_mul_ps(z, row2));
            moved = _mm256_add_ps(moved, row3);
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(record.weights[i]), moved));
        }
        // As std::min and std::max take them, the new one only where it is strictly beyond.
        const __m128 position = _mm256_castps256_ps128(sum);
        low = _mm_min_ps(position, low);
        high = _mm_max_ps(position, high);
        alignas(32) std::array<float, 8> lanes;
        _mm256_store_ps(lanes.data(), sum);
        points[record.position] = {{lanes[0], lanes[1], lanes[2]}, {lanes[4], lanes[5], lanes[6]}};
    }
    std::array<float, 4> lowest, highest;
    _mm_storeu_ps(lowest.data(), low);
    _mm_storeu_ps(highest.data(), high);
    return {{lowest[0], lowest[1], lowest[2]}, {highest[0], highest[1], highest[2]}};
}

#endif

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

AGVertexBuffer::Way AGVertexBuffer::fastestWay()
{
#if defined(__x86_64__)
    static const bool hasWide = __builtin_cpu_supports("avx");
    return hasWide ? Way::k_wide : Way::k_plain;
#else
    return Way::k_plain;
#endif
}

void AGVertexBuffer::skin(const AGSkin& skeleton, [[maybe_unused]] Way way)
{
#if defined(__x86_64__)
    const Bounds skinned = way == Way::k_wide ? skinWide(m_records, skeleton.bones(), m_rest, m_points)
                                              : skinPlainly(m_records, skeleton.bones(), m_rest, m_points);
#else
    const Bounds skinned = skinPlainly(m_records, skeleton.bones(), m_rest, m_points);
#endif
    m_bounds = unite(m_unskinnedBounds, skinned);
}
