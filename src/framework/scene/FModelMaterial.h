#pragma once

#include "framework/graphics/FDeviceState3D.h"
#include "framework/scene/FFrameLatch.h"
#include "framework/scene/FPlayController.h"
#include "framework/scene/FSceneTexture.h"
#include "framework/scene/FTextureAnimation.h"
#include "framework/scene/formats/FTrack.h"

#include <array>
#include <vector>

struct ModelMaterialFile;

/// The surface that a mesh or a particle system draws with: the lit colours with an opacity, the shader's two mixing
/// colours, and texture slots, each a texture with its role and its texture-coordinate track. Its flip books drive
/// the slots of their own index: the model swaps their frames in with `setTexture`, and `commitTextures` completes
/// the swap at the frame's end. Shared by name.
class FModelMaterial final : public FSceneResource {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_material;
    /// The frame selector's value while the flip books follow their own controllers; any other is the frame to show.
    static constexpr std::uint32_t k_followControllers = 5000;

    /// What the fixed lighting reads, each colour with the opacity as its alpha; the emissive colour is black.
    using DeviceMaterial = FDeviceState3D::Material;

    explicit FModelMaterial(FSceneResourceCache& cache);
    ~FModelMaterial() override;

    ResourceKind kind() const override { return k_kind; }
    /// Read in the background, it waits for its textures, and is ready once they are.
    bool isReady() const override;
    LoadState loadState() const { return m_state; }
    /// Loads the textures and flip books that it names, too. A file that is missing or damaged fails the material.
    void load(std::string_view path) override;
    /// Asynchronously, the file is read and parsed on the file service's thread.
    void load(std::string_view path, bool asynchronous);
    void onLoaded(int error, std::size_t byteCount) override;
    /// After 8 bytes and a name, the file's form, with value C as a number cut to a whole one; textures and flip
    /// books from the same container.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    /// Gives back every texture and flip book; the slots keep their pointers, which are not to be used again.
    void releaseReferences() override;

    /// The colours into the device state, the opacity and the mixing colours into the shading, then each texture to
    /// the sampler stage of its slot, with that slot's texture-coordinate track at the coordinate controller's frame.
    /// The shading's switch for moving coordinates is on while any of them moves; the others then stand still.
    void apply(FRenderContext3D& context) const;
    void createDeviceTextures(FRenderContext3D& context);
    /// Whether every texture present has been made on the device; true without textures.
    bool texturesCreated() const;

    /// Puts the texture of the name into a slot; false, and nothing queued, when the slot holds that name already.
    /// A shared texture that takes the place of another goes through the cache's replacements, and the old one stays
    /// until the next commit; a slot past the end grows the slots, with empty texture-coordinate tracks.
    bool setTexture(std::size_t slot, std::string_view name, bool shared);
    /// Completes swaps that `setTexture` queued: each new texture takes the role of the one that it replaces.
    void commitTextures();

    /// Entries may be empty.
    const std::vector<FSceneTexture*>& textures() const { return m_textures; }
    /// What each slot's texture is to the shading, whatever other materials make of the same texture.
    const std::vector<TextureRole>& roles() const { return m_roles; }
    /// The k-th drives texture slot k.
    const std::vector<FTextureAnimation*>& textureAnimations() const { return m_animations; }
    /// One for each texture slot.
    const std::vector<FUVTrack>& uvTracks() const { return m_uvTracks; }
    /// Plays the texture-coordinate tracks in a loop, as long as the longest of them: the model steps it each frame.
    FPlayController& coordinateController() { return m_coordinateController; }
    const FPlayController& coordinateController() const { return m_coordinateController; }

    const DeviceMaterial& deviceMaterial() const { return m_device; }
    float opacity() const { return m_opacity; }
    bool isMixed() const { return m_mixed; }
    FVector3 mixColor1() const { return m_mixColor1; }
    FVector3 mixColor2() const { return m_mixColor2; }
    std::uint32_t frameOffset() const { return m_frameOffset; }
    std::uint32_t frameSelector() const { return m_frameSelector; }
    void setFrameSelector(std::uint32_t selector) { m_frameSelector = selector; }
    /// Whether a model that steps the flip books and the coordinate controller is the first to in that frame: models
    /// that share the material step them once a frame.
    bool takeStep(std::uint64_t frame) { return m_step.take(frame); }

private:
    /// Lets go of the textures and flip books, which a load that fails leaves behind.
    void releaseHeld();
    std::optional<ModelMaterialFile> parse(const std::optional<Bytes>& bytes);
    /// From a file, or from a container's entry, whose textures then come from the same container.
    void finishLoad(std::optional<ModelMaterialFile> file, const FResourceContainer* container,
                    LoadState done = LoadState::k_ready);
    void takeFile(ModelMaterialFile& file, const FResourceContainer* container);
    void takeTextures(ModelMaterialFile& file, const FResourceContainer* container);
    void takeAnimations(ModelMaterialFile& file);
    void growSlots(std::size_t count);
    /// Gives the coordinate controller the frames of the longest track.
    void timeCoordinates();

    mutable std::atomic<LoadState> m_state = LoadState::k_none;
    std::shared_ptr<FPendingRead> m_pendingRead;
    std::vector<FSceneTexture*> m_textures;
    std::vector<TextureRole> m_roles;
    std::vector<FTextureAnimation*> m_animations;
    std::vector<FUVTrack> m_uvTracks;
    FPlayController m_coordinateController;
    DeviceMaterial m_device;
    float m_opacity = 1;
    bool m_mixed = false;
    FVector3 m_mixColor1;
    FVector3 m_mixColor2;
    std::uint32_t m_frameOffset = 0;
    std::uint32_t m_frameSelector = k_followControllers;
    FFrameLatch m_step;
};
