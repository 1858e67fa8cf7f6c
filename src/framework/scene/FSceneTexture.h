#pragma once

#include "framework/media/image/Bitmap.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FSceneResource.h"

#include <memory>

namespace platform {
class Texture;
}
struct FRenderContext3D;

/// Which of the shader's texture slots a texture fills. A material gives it; a texture of any other role is only
/// bound to its sampler stage.
enum class TextureRole : std::uint32_t {
    k_none = 0,
    k_base = 1,
    k_mask = 5,
    k_opacity = 6,
    k_warp = 11,
    k_secondBase = 12,
};

/// A picture on a 3D surface, shared by name: a PNG, or a ".dds" of a common kind. It is decoded when it loads, and
/// goes to the device at its first draw, which makes its smaller levels; the pixels are dropped then.
class FSceneTexture final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_texture;

    explicit FSceneTexture(FSceneResourceCache& cache);
    ~FSceneTexture() override;

    ResourceKind kind() const override { return k_kind; }
    /// Decoded, whether or not the device has it yet.
    bool isReady() const override { return m_state == State::k_loaded; }
    bool isFailed() const { return m_state == State::k_failed; }
    /// A name with ".png" in it, in any case, is read as a PNG; else one with ".dds" as DXT1. A missing file fails
    /// the texture; a damaged one, or a name of any other kind, is a corrupted file and raises that failure, leaving
    /// the texture failed.
    void load(std::string_view path) override;
    /// With a RIFF palette, which an image of 8-bit indices takes in place of its own; it makes the texture a base
    /// one. A palette that is missing fails the texture, one that is damaged raises as the image would.
    void loadWithPalette(std::string_view path, std::string_view palettePath);
    /// The container's entry under the name's hash holds the file; the name says its kind.
    void loadFromMemory(std::string_view name, const FResourceContainer& container) override;
    /// A texture holds no other resource.
    void releaseReferences() override {}

    /// Makes the device's texture from the pixels, once, made smaller first where they are wider or taller than the
    /// device's largest texture. Without a device in the context it waits for a later draw; a device that refuses the
    /// picture is a failure.
    void createTexture(FRenderContext3D& context);
    bool isCreated() const { return m_texture != nullptr; }
    /// Binds the texture to a sampler stage, and to the shading's slot of its role, and moves its coordinates by the
    /// context's texture-coordinate track when a controller plays it; otherwise they stand still.
    void apply(FRenderContext3D& context, std::size_t stage) const { apply(context, stage, m_role); }
    /// The same in the role of the slot that it fills: one texture may fill a base in one material and an opacity in
    /// another, or in the same one.
    void apply(FRenderContext3D& context, std::size_t stage, TextureRole role) const;

    /// The role that it was last given.
    TextureRole role() const { return m_role; }
    void setRole(TextureRole role) { m_role = role; }
    FSize size() const { return m_size; }
    /// Blue, green, red and an opaque alpha, top row first; empty once the device has them, or when the load failed.
    const Bitmap& pixels() const { return m_pixels; }
    /// None until it is created.
    const platform::Texture* deviceTexture() const { return m_texture.get(); }

private:
    enum class State : std::uint32_t { k_none, k_loaded, k_failed };

    void decode(std::string_view path, ByteView file, std::span<const PaletteEntry> palette = {});

    std::atomic<State> m_state = State::k_none;
    std::atomic<TextureRole> m_role = TextureRole::k_none;
    FSize m_size;
    Bitmap m_pixels;
    std::unique_ptr<platform::Texture> m_texture;
};
