#pragma once

#include "framework/scene/FSceneResource.h"
#include "framework/scene/formats/SkeletonFile.h"

#include <span>

/// One bone: its name and parent from the file, the pose that a skin animation writes into it, and the matrices
/// that `FSkeleton::updatePose` makes of that pose.
struct FBone {
    std::uint32_t key = 0; ///< The `nameHash` of the bone's name.
    std::uint16_t parent = SkeletonFile::k_noParent;
    FMatrix4 world;       ///< Model space, as of the last update.
    FMatrix4 bind;        ///< Takes a vertex of the mesh into the bone's space.
    FMatrix4 skinning;    ///< bind, then world: where the pose carries a vertex.
    FMatrix4 normal;      ///< The inverse of the skinning matrix; its transpose carries normals.
    FQuaternion rotation; ///< Relative to the parent.
    FVector3 position;

    /// The pose as a matrix, still relative to the parent.
    FMatrix4 localMatrix() const;
};

/// The bones that move a model's points, shared by the models that name the file. Each frame a skin animation
/// poses them and `updatePose` works out their matrices, parents first; the software skin then reads those.
class FSkeleton final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_skeleton;

    explicit FSkeleton(FSceneResourceCache& cache) : FSceneResource(cache) {}

    ResourceKind kind() const override { return k_kind; }
    /// A missing or damaged file (a parent after its child, for one) leaves no bones.
    void load(std::string_view path) override;
    /// After 12 bytes, the file's form.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    void releaseReferences() override {}

    std::span<FBone> bones() { return m_bones; }
    std::span<const FBone> bones() const { return m_bones; }

    /// Recomputes every bone's matrices from its pose.
    void updatePose();
    /// The first bone with the key, or none.
    FBone* findBone(std::uint32_t key);
    /// Recomputes the bones from the root up to the first with the key, and gives that one's world matrix; the
    /// identity when no bone has the key.
    const FMatrix4& worldMatrixOf(std::uint32_t key);
    /// The skinning matrix of the first bone with the key, else the root's world matrix, else the identity. It
    /// recomputes nothing.
    const FMatrix4& skinMatrixOf(std::uint32_t key) const;

private:
    void take(const std::optional<SkeletonFile>& file);
    void updateBone(FBone& bone);

    std::vector<FBone> m_bones;
};
