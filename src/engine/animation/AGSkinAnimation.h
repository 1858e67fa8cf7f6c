#pragma once

#include "engine/animation/AGTrack.h"
#include "engine/resources/AGResource.h"
#include "framework/scene/formats/AnimationFile.h"

class AGSkin;

/// A clip for a skeleton. Bones that it has no keys for are left as they are.
class AGSkinAnimation final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_skinAnimation;

    float frameCount() const { return m_file.frameCount; }
    float framesPerSecond() const { return m_file.framesPerSecond; }
    const AGTrackEvent& events() const { return m_file.events; }

    /// A failure that names both files when the clip moves a bone that the skeleton lacks. Posing checks this too.
    void checkFits(const AGSkin& skeleton) const;

    void applyPose(float frame, AGSkin& skeleton) const;
    /// From the pose that the skeleton has, at weight 0, to the clip's, at 1.
    void blendPose(float frame, AGSkin& skeleton, float weight) const;
    /// Leaves "Bone_COM" and "Bone_Hip" alone.
    void blendPoseExceptRoot(float frame, AGSkin& skeleton, float weight) const;
    /// Only the height of "Bone_COM".
    void blendRootHeight(float frame, AGSkin& skeleton, float weight) const;

private:
    void load(ByteView bytes, AGResourceManager& resources) override;
    template <class Pose>
    void poseBones(float frame, AGSkin& skeleton, Pose pose) const;

    SkinAnimationFile m_file;
    std::size_t m_bonesNeeded = 0;
};
