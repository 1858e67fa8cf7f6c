#pragma once

#include "engine/resources/AGTextureAnim.h"

/// What one mesh is drawn with: a texture or a texture animation, and how much of the light it gives back.
class AGMaterial final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_material;
    /// Of the ambient and of the direct light, whatever the file says.
    static constexpr float k_reflectance = 0.5f;

    /// Uploads the palettes that are readied and steps the texture animations; its model does this every frame.
    void apply(int elapsedMs);
    /// The next update uploads the palettes that its textures have readied.
    void requestReload() { m_reload = true; }

    float opacity() const { return m_opacity; }
    /// The one to draw with; null when there is none.
    AGTexture* texture() const;
    const std::vector<FHandle<AGTextureAnim>>& textureAnimations() const { return m_animations; }

private:
    void load(ByteView bytes, AGResourceManager& resources) override;

    std::vector<FHandle<AGTextureAnim>> m_animations;
    std::vector<FHandle<AGTexture>> m_textures; ///< With animations, all of theirs.
    float m_opacity = 0;
    bool m_reload = false;
};
