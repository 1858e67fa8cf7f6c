#include "engine/animation/AGSkin.h"

#include "engine/animation/AGModelAnimation.h"
#include "engine/animation/AGSkinAnimation.h"
#include "framework/core/FDebug.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> passes = 0;
/// 0 outside a pass.
thread_local std::uint64_t t_pass = 0;

FMatrix4 transposed(const FMatrix4& matrix)
{
    FMatrix4 result;
    for (std::size_t i = 0; i < result.m.size(); ++i)
        result[i] = matrix[i % 4 * 4 + i / 4];
    return result;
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

void AGSkin::update(int elapsedMs)
{
    if (m_animation && (t_pass == 0 || std::exchange(m_pass, t_pass) != t_pass)) {
        m_controller.update(elapsedMs);
        m_animation->applyPose(m_controller.frame(), *this);
    }
    if (!m_poseChanged)
        return;
    m_poseChanged = false;
    ++m_revision;
    for (AGBone& bone : m_bones) {
        bone.global = makePlacement(bone.pose.rotation, bone.pose.position);
        if (bone.parent != SkeletonFile::k_noParent)
            bone.global = bone.global * m_bones[bone.parent].global;
        bone.skinning = bone.bindMatrix * bone.global;
        bone.normalSkinning = transposed(invert(bone.skinning));
    }
}
