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
                                               std::size_t bonesNeeded, const std::vector<Point>& rest,
                                               std::vector<Point>& points)
{
    // Each bone's four rows of eight, laid out once for all the points rather than gathered again for each.
    thread_local std::vector<std::array<float, 32>> t_rows;
    t_rows.resize(bonesNeeded);
    const __m128 negativeZero = _mm_set1_ps(-0.0f);
    for (std::size_t b = 0; b < bonesNeeded; ++b) {
        const float* move = bones[b].skinning.m.data();
        const float* turn = bones[b].normalSkinning.m.data();
        float* rows = t_rows[b].data();
        for (std::size_t row = 0; row < 3; ++row) {
            _mm_storeu_ps(rows + row * 8, _mm_loadu_ps(move + row * 4));
            _mm_storeu_ps(rows + row * 8 + 4, _mm_loadu_ps(turn + row * 4));
        }
        _mm_storeu_ps(rows + 24, _mm_loadu_ps(move + 12));
        _mm_storeu_ps(rows + 28, negativeZero);
    }

    static_assert(sizeof(Point) == 6 * sizeof(float));
    const __m256i takeX = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m256i takeY = _mm256_setr_epi32(1, 1, 1, 1, 2, 2, 2, 2);
    const __m256i takeZ = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
    // Held apart from the vectors, which the stores below might otherwise be taken to change.
    const Point* const restPoints = rest.data();
    Point* const skinnedPoints = points.data();
    const std::array<float, 32>* const boneRows = t_rows.data();
    __m128 low = _mm_set1_ps(INFINITY), high = _mm_set1_ps(-INFINITY);
    for (const ModelFile::SkinRecord& record : records) {
        // The point's six floats as the position's and the normal's halves: x y z nx, then z nx ny nz.
        const float* const from = &restPoints[record.position].position.x;
        const __m256 both = _mm256_set_m128(_mm_loadu_ps(from + 2), _mm_loadu_ps(from));
        const __m256 x = _mm256_permutevar_ps(both, takeX);
        const __m256 y = _mm256_permutevar_ps(both, takeY);
        const __m256 z = _mm256_permutevar_ps(both, takeZ);
        __m256 sum = _mm256_setzero_ps();
        for (std::size_t i = 0; i < record.boneCount; ++i) {
            const float* rows = boneRows[record.bones[i]].data();
            __m256 moved =
                _mm256_add_ps(_mm256_mul_ps(x, _mm256_loadu_ps(rows)), _mm256_mul_ps(y, _mm256_loadu_ps(rows + 8)));
            moved = _mm256_add_ps(moved, _mm256_mul_ps(z, _mm256_loadu_ps(rows + 16)));
            moved = _mm256_add_ps(moved, _mm256_loadu_ps(rows + 24));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(record.weights[i]), moved));
        }
        // As std::min and std::max take them, the new one only where it is strictly beyond.
        const __m128 position = _mm256_castps256_ps128(sum);
        low = _mm_min_ps(position, low);
        high = _mm_max_ps(position, high);
        // The position's four floats run into the normal's first, which the normal's own then write over.
        float* const to = &skinnedPoints[record.position].position.x;
        _mm_storeu_ps(to, position);
        const __m128 normal = _mm256_extractf128_ps(sum, 1);
        _mm_storel_pi(reinterpret_cast<__m64*>(to + 3), normal);
        to[5] = _mm_cvtss_f32(_mm_movehl_ps(normal, normal));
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
    const Bounds skinned = way == Way::k_wide ? skinWide(m_records, skeleton.bones(), m_bonesNeeded, m_rest, m_points)
                                              : skinPlainly(m_records, skeleton.bones(), m_rest, m_points);
#else
    const Bounds skinned = skinPlainly(m_records, skeleton.bones(), m_rest, m_points);
#endif
    m_bounds = unite(m_unskinnedBounds, skinned);
}
