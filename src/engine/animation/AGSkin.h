#pragma once

#include "engine/animation/AGController.h"
#include "engine/resources/AGResource.h"
#include "framework/scene/formats/SkeletonFile.h"

/// Relative to the bone's parent.
struct AGBonePose {
    FQuaternion rotation;
    FVector3 position;
};

struct AGBone : SkeletonFile::Bone {
    AGBonePose pose;

    /// As of the skeleton's last update.
    FMatrix4 global;
    FMatrix4 skinning;       ///< Takes a vertex from where it was modelled to where the pose puts it.
    FMatrix4 normalSkinning; ///< The same for a normal: the transposed inverse.
};

/// A skeleton. An avatar's parts share one, which the avatar poses; a stage's model has its own, with a looping clip.
class AGSkin final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_skin;

    const std::vector<AGBone>& bones() const { return m_bones; }
    /// A failure that names both files when `user` needs more bones than there are.
    void checkHasBones(std::size_t count, const AGResource& user) const;
    /// The skinning matrix of the bone with that name, or else of the first.
    const FMatrix4& findBoneMatrix(std::uint32_t hash) const;

    void setPose(std::size_t bone, const AGBonePose& pose);
    /// From now on `update` plays the clip, in a loop.
    void bindAnimation(FHandle<const AGSkinAnimation> animation);
    /// The matrices are computed only if the pose has changed, so once a frame however many models share them, and not
    /// at all while every bone is posed again as it was, as a clip held still poses it on every frame. Within one
    /// `UpdatePass` the clip, too, moves on only at the first.
    void update(int elapsedMs);
    /// Held by a scene while it updates what is in it.
    class UpdatePass {
    public:
        UpdatePass();
        ~UpdatePass();
        UpdatePass(const UpdatePass&) = delete;
        UpdatePass& operator=(const UpdatePass&) = delete;

    private:
        std::uint64_t m_outer;
    };
    /// Goes up whenever the matrices are computed, and so whenever the points skinned by them move.
    std::uint64_t revision() const { return m_revision; }

private:
    void load(ByteView bytes, AGResourceManager& resources) override;
    /// Whether any bone is posed otherwise than the matrices were last computed for; if so, notes the poses.
    bool takeNewPoses();

    std::vector<AGBone> m_bones;
    FHandle<const AGSkinAnimation> m_animation;
    AGController m_controller;
    /// The pass in which the clip last moved on.
    std::uint64_t m_pass = 0;
    std::uint64_t m_revision = 0;
    bool m_poseChanged = true;
    /// Those of the bones that the matrices were last computed from; empty before that.
    std::vector<AGBonePose> m_computedPoses;
};
