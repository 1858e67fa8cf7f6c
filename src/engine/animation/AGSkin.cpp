#include "engine/animation/AGSkin.h"

#include "engine/animation/AGModelAnimation.h"
#include "engine/animation/AGSkinAnimation.h"
#include "framework/core/FDebug.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

std::atomic<std::uint64_t> passes = 0;
/// 0 outside a pass.
thread_local std::uint64_t t_pass = 0;

[[maybe_unused]] FMatrix4 transposed(const FMatrix4& matrix)
{
    FMatrix4 result;
    for (std::size_t i = 0; i < result.m.size(); ++i)
        result[i] = matrix[i % 4 * 4 + i / 4];
    return result;
}

/// `transposed(invert(m))`, each row's four minors at once in the lanes of a vector, with the plain inverse's
/// operations in its order, so that every bit comes out the same.
FMatrix4 transposedInverse(const FMatrix4& m)
{
#if defined(__SSE2__)
    // For each of the four columns, the three that are left when it is struck out.
    const auto xs = [](__m128 row) { return _mm_shuffle_ps(row, row, _MM_SHUFFLE(0, 0, 0, 1)); };
    const auto ys = [](__m128 row) { return _mm_shuffle_ps(row, row, _MM_SHUFFLE(1, 1, 2, 2)); };
    const auto zs = [](__m128 row) { return _mm_shuffle_ps(row, row, _MM_SHUFFLE(2, 3, 3, 3)); };
    constexpr std::size_t k_others[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    const __m128 oddLanes = _mm_castsi128_ps(_mm_setr_epi32(0, INT32_MIN, 0, INT32_MIN));
    const __m128 evenLanes = _mm_castsi128_ps(_mm_setr_epi32(INT32_MIN, 0, INT32_MIN, 0));

    __m128 rows[4];
    for (std::size_t row = 0; row < 4; ++row) {
        const __m128 a = _mm_loadu_ps(&m.m[k_others[row][0] * 4]);
        const __m128 b = _mm_loadu_ps(&m.m[k_others[row][1] * 4]);
        const __m128 c = _mm_loadu_ps(&m.m[k_others[row][2] * 4]);
        const __m128 bx = xs(b), by = ys(b), bz = zs(b), cx = xs(c), cy = ys(c), cz = zs(c);
        const __m128 crossX = _mm_sub_ps(_mm_mul_ps(by, cz), _mm_mul_ps(bz, cy));
        const __m128 crossY = _mm_sub_ps(_mm_mul_ps(bz, cx), _mm_mul_ps(bx, cz));
        const __m128 crossZ = _mm_sub_ps(_mm_mul_ps(bx, cy), _mm_mul_ps(by, cx));
        const __m128 minors =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(xs(a), crossX), _mm_mul_ps(ys(a), crossY)), _mm_mul_ps(zs(a), crossZ));
        rows[row] = _mm_xor_ps(minors, row % 2 ? evenLanes : oddLanes);
    }
    const float determinant = m[0] * _mm_cvtss_f32(rows[0]) + m[4] * _mm_cvtss_f32(rows[1]) +
                              m[8] * _mm_cvtss_f32(rows[2]) + m[12] * _mm_cvtss_f32(rows[3]);
    const __m128 scale = _mm_set1_ps(1 / determinant);
    FMatrix4 result;
    for (std::size_t row = 0; row < 4; ++row)
        _mm_storeu_ps(&result.m[row * 4], _mm_mul_ps(rows[row], scale));
    return result;
#else
    return transposed(invert(m));
#endif
}

} // namespace

void AGSkin::load(ByteView bytes, AGResourceManager&)
{
    for (const SkeletonFile::Bone& record : SkeletonFile::read(bytes).bones)
        m_bones.push_back({record});
    m_bones.front().parent = SkeletonFile::k_noParent;
}

void AGSkin::checkHasBones(std::size_t count, const AGResource& user) const
{
    if (count > m_bones.size())
        FDebug::Failure(FMessage::k_fileCorrupted)
            .raise("{} needs {} bones, but {} has {}", user.path(), count, path(), m_bones.size());
}

const FMatrix4& AGSkin::findBoneMatrix(std::uint32_t hash) const
{
    const auto bone = std::ranges::find(m_bones, hash, &AGBone::nameHash);
    return (bone == m_bones.end() ? m_bones.front() : *bone).skinning;
}

void AGSkin::setPose(std::size_t bone, const AGBonePose& pose)
{
    m_bones.at(bone).pose = pose;
    m_poseChanged = true;
}

void AGSkin::bindAnimation(FHandle<const AGSkinAnimation> animation)
{
    animation->checkFits(*this);
    m_controller.bind(*animation);
    m_controller.setPlayMode(AGController::k_loop);
    m_animation = std::move(animation);
}

AGSkin::UpdatePass::UpdatePass() : m_outer(std::exchange(t_pass, ++passes)) {}

AGSkin::UpdatePass::~UpdatePass()
{
    t_pass = m_outer;
}

bool AGSkin::takeNewPoses()
{
    // Bit for bit, since the same bits give the same matrices, and only they do.
    static_assert(sizeof(AGBonePose) == 7 * sizeof(float));
    const bool same = m_computedPoses.size() == m_bones.size() &&
                      std::ranges::equal(m_bones, m_computedPoses, [](const AGBone& bone, const AGBonePose& pose) {
                          return std::memcmp(&bone.pose, &pose, sizeof(AGBonePose)) == 0;
                      });
    if (same)
        return false;
    m_computedPoses.resize(m_bones.size());
    std::ranges::transform(m_bones, m_computedPoses.begin(), &AGBone::pose);
    return true;
}

void AGSkin::update(int elapsedMs)
{
    if (m_animation && (t_pass == 0 || std::exchange(m_pass, t_pass) != t_pass)) {
        m_controller.update(elapsedMs);
        m_animation->applyPose(m_controller.frame(), *this);
    }
    if (!std::exchange(m_poseChanged, false) || !takeNewPoses())
        return;
    ++m_revision;
    for (AGBone& bone : m_bones) {
        bone.global = makePlacement(bone.pose.rotation, bone.pose.position);
        if (bone.parent != SkeletonFile::k_noParent)
            bone.global = bone.global * m_bones[bone.parent].global;
        bone.skinning = bone.bindMatrix * bone.global;
        bone.normalSkinning = transposedInverse(bone.skinning);
    }
}
