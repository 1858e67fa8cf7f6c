#pragma once

#include "framework/scene/FSceneResource.h"
#include "framework/scene/formats/AnimationFile.h"

class FPlayController;
class FSkeleton;

/// Moves a skeleton: for each bone it animates, a position and a rotation by frame, relative to the bone's parent.
class FSkinAnimation final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_skinAnimation;

    explicit FSkinAnimation(FSceneResourceCache& cache) : FSceneResource(cache) {}

    ResourceKind kind() const override { return k_kind; }
    /// A missing or damaged file leaves no channels.
    void load(std::string_view path) override;
    /// The file's form.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    void releaseReferences() override {}

    float frameCount() const { return m_file.frameCount; }
    float framesPerSecond() const { return m_file.framesPerSecond; }
    const FTrackEvents& events() const { return m_file.events; }
    std::size_t channelCount() const { return m_file.tracks.size(); }

    /// Poses the skeleton's bones at the controller's frame. Bones that no channel names keep their pose, as does
    /// the rotation or position of one whose track for it is empty; a channel for a bone that the skeleton lacks
    /// is skipped.
    void evaluate(const FPlayController& controller, FSkeleton& skeleton) const;

private:
    SkinAnimationFile m_file;
};
