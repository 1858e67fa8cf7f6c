#include "engine/animation/AGSkinAnimation.h"

#include "engine/animation/AGSkin.h"
#include "framework/core/Hash.h"

namespace {

constexpr std::uint32_t k_centerOfMass = hashName("Bone_COM");
constexpr std::uint32_t k_hip = hashName("Bone_Hip");

AGBonePose blend(const AGBonePose& from, const AGBonePose& to, float weight)
{
    return {slerp(from.rotation, to.rotation, weight), lerp(from.position, to.position, weight)};
}

} // namespace

void AGSkinAnimation::load(ByteView bytes, AGResourceManager&)
{
    m_file = SkinAnimationFile::read(bytes);
    for (const SkinAnimationFile::BoneTrack& track : m_file.tracks)
        m_bonesNeeded = std::max<std::size_t>(m_bonesNeeded, track.bone + 1u);
}

void AGSkinAnimation::checkFits(const AGSkin& skeleton) const
{
    skeleton.checkHasBones(m_bonesNeeded, *this);
}

/// `pose` makes a bone's new pose from the bone and the clip's pose for it.
template <class Pose>
void AGSkinAnimation::poseBones(float frame, AGSkin& skeleton, Pose pose) const
{
    checkFits(skeleton);
    for (const SkinAnimationFile::BoneTrack& track : m_file.tracks) {
        const AGBone& bone = skeleton.bones()[track.bone];
        const AGBonePose sample{track.rotation.sample(frame, bone.pose.rotation),
                                track.position.sample(frame, bone.pose.position)};
        skeleton.setPose(track.bone, pose(bone, sample));
    }
}

void AGSkinAnimation::applyPose(float frame, AGSkin& skeleton) const
{
    poseBones(frame, skeleton, [](const AGBone&, const AGBonePose& sample) { return sample; });
}

void AGSkinAnimation::blendPose(float frame, AGSkin& skeleton, float weight) const
{
    poseBones(frame, skeleton,
              [weight](const AGBone& bone, const AGBonePose& sample) { return blend(bone.pose, sample, weight); });
}

void AGSkinAnimation::blendPoseExceptRoot(float frame, AGSkin& skeleton, float weight) const
{
    poseBones(frame, skeleton, [weight](const AGBone& bone, const AGBonePose& sample) {
        const bool isRoot = bone.nameHash == k_centerOfMass || bone.nameHash == k_hip;
        return isRoot ? bone.pose : blend(bone.pose, sample, weight);
    });
}

void AGSkinAnimation::blendRootHeight(float frame, AGSkin& skeleton, float weight) const
{
    poseBones(frame, skeleton, [weight](const AGBone& bone, const AGBonePose& sample) {
        AGBonePose pose = bone.pose;
        if (bone.nameHash == k_centerOfMass)
            pose.position.y += weight * (sample.position.y - pose.position.y);
        return pose;
    });
}
