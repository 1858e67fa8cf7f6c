#include "framework/scene/FSkinAnimation.h"

#include "framework/scene/FPlayController.h"
#include "framework/scene/FSkeleton.h"

void FSkinAnimation::load(std::string_view path)
{
    m_file = readFileAs<SkinAnimationFile>(path).value_or(SkinAnimationFile());
}

void FSkinAnimation::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    if (const std::optional<ByteView> entry = container.entry(id))
        m_file = parseAs<SkinAnimationFile>(after(*entry, 0)).value_or(SkinAnimationFile());
}

void FSkinAnimation::evaluate(const FPlayController& controller, FSkeleton& skeleton) const
{
    const float frame = controller.currentFrame();
    const std::span<FBone> bones = skeleton.bones();
    for (const SkinAnimationFile::BoneTrack& track : m_file.tracks) {
        if (track.bone >= bones.size())
            continue;
        FBone& bone = bones[track.bone];
        bone.rotation = track.rotation.sample(frame, bone.rotation);
        bone.position = track.position.sample(frame, bone.position);
    }
}
