#pragma once

#include "framework/graphics/FSceneObject.h"
#include "framework/scene/FColorAnimationSlots.h"
#include "framework/scene/FFrameLatch.h"
#include "framework/scene/FPlayController.h"
#include "framework/scene/FSceneResource.h"
#include "framework/scene/FSoftwareSkin.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class FCamera;
class FLight;
class FMesh;
class FModelMaterial;
class FNodeAnimation;
class FSkeleton;
class FSkinAnimation;
class FVertexColorAnimation;
struct FRenderContext3D;
struct SceneModelFile;

/// A drawable 3D object: a world matrix, meshes that take their vertices from a software skin, one material for each
/// mesh, and what moves it: a node animation, a skeleton with a skin animation, a bone of another model that it
/// hangs on, vertex-colour animations. The scene renderer updates it once a frame before drawing it, then commits it,
/// which is when material and texture swaps take effect.
///
/// Its links to other models and to cameras hold no reference and are cut from both ends: a model that goes
/// forgets the models linked to it and lets go of the cameras that follow it or ride on it.
class FSceneModel : public FSceneResource, public FSceneObject, private FColorAnimationSlots::Owner {
public:
    static constexpr ResourceKind k_kind = ResourceKind::k_model;
    /// Until somebody gives it one, a model is never ready.
    static constexpr std::int32_t k_noRenderClass = 2147483647;
    static constexpr std::size_t k_cameraSlots = 4;

    explicit FSceneModel(FSceneResourceCache& cache);
    ~FSceneModel() override;

    ResourceKind kind() const override { return k_kind; }
    /// Loaded, and given a render class.
    bool isReady() const override;
    LoadState loadState() const { return m_state; }
    /// A missing, short or inconsistent file fails the model, with no meshes and no materials.
    void load(std::string_view path) override;
    /// Asynchronously, the file is read and parsed on the file service's thread, and the model then waits for its
    /// materials, which `isReady` asks.
    void load(std::string_view path, bool asynchronous);
    /// The end of an asynchronous read.
    void onLoaded(int error, std::size_t byteCount) override;
    /// After 4 bytes, the file's form, its materials from the same container. Without the entry it is empty, and
    /// ready.
    void loadFromContainer(std::uint32_t id, const FResourceContainer& container) override;
    /// Gives back the materials, the animations, the skeleton and the light, and drops the meshes.
    void releaseReferences() override;

    /// Once a frame, before the model is drawn: follows the model it is linked to (updating that one first), plays
    /// its animations, moves it onto its bone, deforms its skin and colours its vertices, then plays the
    /// texture-coordinate tracks and the flip books of its materials. A model updated already this frame, through a
    /// link for example, is not updated again.
    virtual void update(FRenderContext3D& context);
    /// Applies what `setMaterial` and `setMaterialTexture` changed.
    void commit() override;

    /// Puts the material of the name at an index; nothing when the name is empty, the index is past the materials,
    /// or the material there already has the name. The old one goes at the cache's next commit.
    void setMaterial(std::size_t index, std::string_view name, bool shared);
    void setMaterialTexture(std::size_t index, std::size_t slot, std::string_view name, bool shared);

    /// The setters of what a model file does not name take over a reference that the caller got from the cache
    /// (or none), and give back the one they held before.
    void setSkeleton(FSkeleton* skeleton);
    void setSkinAnimation(FSkinAnimation* animation);
    void setNodeAnimation(FNodeAnimation* animation);
    void setLight(FLight* light);
    /// Holds no reference, as the colour slots do not: whoever gives it keeps it alive while the model shows it.
    void setColorAnimation(FVertexColorAnimation* animation) { m_colorAnimation = animation; }
    /// Stands for both of the model's own controllers while it is set; the model does not step it.
    void setSharedController(FPlayController* controller) { m_sharedController = controller; }
    FPlayController* sharedController() const { return m_sharedController; }
    void setRenderClass(std::int32_t renderClass) { m_renderClass = renderClass; }

    FSkeleton* skeleton() const { return m_skeleton; }
    FSkinAnimation* skinAnimation() const { return m_skinAnimation; }
    FNodeAnimation* nodeAnimation() const { return m_nodeAnimation; }
    FVertexColorAnimation* colorAnimation() const { return m_colorAnimation; }
    FLight* light() const { return m_light; }
    std::int32_t renderClass() const { return m_renderClass; }

    const FMatrix4& world() const { return m_world; }
    /// Where it stands when nothing moves it: a node animation or a link replaces it each frame, and a bone carries it.
    void setWorld(const FMatrix4& world) { m_world = m_placement = world; }
    /// The mean of the skin's points, in the model's space; the origin for a skin without points.
    FVector3 centre() const { return m_centre; }
    /// The centre carried by the world matrix: where the renderer measures the model's depth.
    FVector3 position() const;
    ResourceKey boneKey() const { return m_boneKey; }
    ResourceKey linkKey() const { return m_linkKey; }
    /// The model whose world matrix this one copies, once the cache has it.
    FSceneModel* linkedModel() const { return m_linked; }

    const std::vector<std::unique_ptr<FMesh>>& meshes() const { return m_meshes; }
    /// Entries may be empty.
    const std::vector<FModelMaterial*>& materials() const { return m_materials; }
    const FSoftwareSkin& skin() const { return m_skin; }
    FColorAnimationSlots& colorSlots() { return m_colorSlots; }
    /// Controller A plays the skin animation, controller B the node and vertex-colour animations.
    FPlayController& skinController() { return m_skinController; }
    FPlayController& nodeController() { return m_nodeController; }

    /// Makes the device objects of the meshes and textures, and the first vertex colours.
    void prepare(FRenderer& renderer) override;
    /// Draws each mesh with its material, in the view's space.
    void draw(FRenderer& renderer) override;
    /// The renderer clears this at the start of each render; `update` sets it.
    bool isSeenThisFrame() const { return m_seenThisFrame; }
    /// Also for the models that this one is linked to, which its update updates, and which may be in no scene.
    void clearSeenThisFrame();
    bool isInScene() const { return m_inScene; }
    void setInScene(bool inScene) { m_inScene = inScene; }

    /// Writes an animation's colours into each mesh: added into the buffers when given (one for each mesh), else
    /// into the meshes' colour streams.
    void updateVertexColours(const FVertexColorAnimation& animation, FColorAnimationSlots::Buffers* buffers);
    /// Puts the skin's base colours back into every mesh.
    void refreshVertexColours();

    /// Held while `commit` swaps materials and textures; the drawing holds it while a material applies itself.
    std::mutex& materialLock() { return m_commitLock; }

    std::span<FCamera* const, k_cameraSlots> followers() const { return m_followers; }
    std::span<FCamera* const, k_cameraSlots> mounts() const { return m_mounts; }

protected:
    /// For the kinds of model that read files of their own.
    void setLoadState(LoadState state) { m_state = state; }
    void setKeys(ResourceKey bone, ResourceKey link)
    {
        m_boneKey = bone;
        m_linkKey = link;
    }
    /// A new material of its own, made from the name, or from the container's entry under its hash.
    void addMaterial(std::string_view name, const FResourceContainer* container = nullptr);

private:
    friend FCamera;

    /// The file's fields, or the entry's; false when they are cut short or inconsistent.
    bool take(ByteView bytes, const FResourceContainer* container);
    void build(SceneModelFile& file, const FResourceContainer* container);
    /// Copies the world matrix of that model from now on (none: of no model).
    void linkTo(FSceneModel* linked);
    /// Afterwards no read in the background reaches it.
    void cancelRead();
    void stepControllers(std::uint32_t elapsedMs);
    void placeOnSkeleton();
    void colourVertices(FRenderContext3D& context, std::uint32_t elapsedMs);
    /// Plays the texture-coordinate tracks and the flip books of its materials.
    void stepMaterials(std::uint32_t elapsedMs, std::uint64_t frameNumber);
    const FPlayController& colorController() const;
    /// Gives back a resource that a setter held.
    void releaseHeld(FSceneResource* resource);

    /// A free slot for the camera, or the one it has: false when all four hold others.
    static bool attachCamera(std::array<FCamera*, k_cameraSlots>& slots, FCamera& camera);
    static void detachCamera(std::array<FCamera*, k_cameraSlots>& slots, const FCamera& camera);

    void copyVertexColours(FRenderContext3D& context, FColorAnimationSlots::Buffers& buffers) override;
    void addVertexColours(const FVertexColorAnimation& animation, FColorAnimationSlots::Buffers& buffers) override;
    void writeVertexColours(const FColorAnimationSlots::Buffers& buffers) override;
    void adoptColorAnimation(FVertexColorAnimation& animation) override;

    /// `isReady` moves it on once the materials are.
    mutable std::atomic<LoadState> m_state = LoadState::k_none;
    std::shared_ptr<FPendingRead> m_pendingRead;
    FVector3 m_centre{-100000, -100000, -100000};
    std::vector<FModelMaterial*> m_materials;
    std::vector<std::unique_ptr<FMesh>> m_meshes;
    FSoftwareSkin m_skin;
    FColorAnimationSlots m_colorSlots{*this};
    FSkeleton* m_skeleton = nullptr;
    FSkinAnimation* m_skinAnimation = nullptr;
    FNodeAnimation* m_nodeAnimation = nullptr;
    FVertexColorAnimation* m_colorAnimation = nullptr;
    FLight* m_light = nullptr;
    FPlayController* m_sharedController = nullptr;
    FPlayController m_skinController;
    FPlayController m_nodeController;
    FMatrix4 m_world;
    /// The world that its file or its owner gave it, which a bone carries anew each frame.
    FMatrix4 m_placement;
    FSceneModel* m_linked = nullptr;
    std::vector<FSceneModel*> m_linkedToThis; ///< Each of them has this one as its linked model.
    std::int32_t m_renderClass = k_noRenderClass;
    ResourceKey m_boneKey;
    ResourceKey m_linkKey;
    bool m_materialsChanged = false;
    bool m_texturesChanged = false;
    bool m_seenThisFrame = false;
    FFrameLatch m_updates;
    bool m_inScene = false;
    std::mutex m_commitLock;
    std::array<FCamera*, k_cameraSlots> m_mounts{};
    std::array<FCamera*, k_cameraSlots> m_followers{};
};
