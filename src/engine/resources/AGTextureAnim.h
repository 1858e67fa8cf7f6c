#pragma once

#include "engine/animation/AGController.h"
#include "engine/resources/AGTexture.h"

/// Flips between textures by a clock of its own, or shows one chosen frame: a running sign, or a digit of a display.
class AGTextureAnim final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_textureAnim;

    /// A name that is not among its textures leaves the last one showing.
    void update(int elapsedMs);
    /// Nothing goes back to the clock.
    void setFrameOverride(std::optional<int> frame) { m_frameOverride = frame; }

    const std::vector<FHandle<AGTexture>>& textures() const { return m_textures; }
    /// Null until an update has chosen one.
    AGTexture* currentTexture() const { return m_current; }

private:
    void load(ByteView bytes, AGResourceManager& resources) override;

    AGTrackCrc m_names;
    std::vector<FHandle<AGTexture>> m_textures;
    AGTexture* m_current = nullptr;
    AGController m_clock;
    std::optional<int> m_frameOverride;
};
