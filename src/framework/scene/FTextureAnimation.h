#pragma once

#include "framework/scene/FPlayController.h"
#include "framework/scene/FSceneTexture.h"
#include "framework/scene/formats/FTrack.h"

#include <vector>

struct TextureAnimFile;

/// A flip book: the textures that one slot of a material shows in turn, and a track of which to show from each frame
/// on, played in a loop by a controller of its own. It loads all of its textures up front, so that the model, which
/// swaps them into the material as the frames go by, finds them in the cache. Each material has its own copy.
class FTextureAnimation final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_textureAnimation;

    explicit FTextureAnimation(FSceneResourceCache& cache);
    ~FTextureAnimation() override;

    ResourceKind kind() const override { return k_kind; }
    /// A file that is missing or damaged leaves the animation empty: no textures, no names, no frames.
    void load(std::string_view path) override;
    /// The file's form up to its speed, its textures from the same container.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    /// Gives the textures back and forgets them.
    void releaseReferences() override;

    FPlayController& controller() { return m_controller; }
    const FPlayController& controller() const { return m_controller; }
    const FNameTrack& names() const { return m_names; }
    /// The name of the texture to show at a frame; empty when the track has none.
    std::string nameAt(float frame) const { return m_names.sample(frame); }
    /// Each held with a reference, in the file's order.
    const std::vector<FSceneTexture*>& textures() const { return m_textures; }

    /// Given to every texture as it loads.
    TextureRole role() const { return m_role; }
    void setRole(TextureRole role) { m_role = role; }

private:
    void take(TextureAnimFile& file, const FResourceContainer* container);
    FPlayController m_controller;
    FNameTrack m_names;
    TextureRole m_role = TextureRole::k_none;
    std::vector<FSceneTexture*> m_textures;
};
