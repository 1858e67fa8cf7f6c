#pragma once

#include "framework/scene/FSceneResource.h"
#include "framework/scene/formats/AnimationFile.h"

class FPlayController;

/// Moves a whole model: a rotation and a position by frame, from which the model makes its world matrix.
class FNodeAnimation final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_nodeAnimation;

    explicit FNodeAnimation(FSceneResourceCache& cache) : FSceneResource(cache) {}

    ResourceKind kind() const override { return k_kind; }
    /// A missing or damaged file leaves both tracks empty.
    void load(std::string_view path) override;
    /// After 8 bytes, the file's form.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    void releaseReferences() override {}

    const FVec3Track& positionTrack() const { return m_file.position; }
    const FQuatTrack& rotationTrack() const { return m_file.rotation; }
    /// The rotation at the controller's frame, with the position as its translation. Without rotation keys it does
    /// not turn, and without position keys it stays at the origin.
    FMatrix4 worldMatrixAt(const FPlayController& controller) const;

private:
    ModelAnimationFile m_file;
};
