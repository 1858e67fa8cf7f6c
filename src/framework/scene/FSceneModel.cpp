#include "framework/scene/FSceneModel.h"

#include "framework/core/FDebug.h"
#include "framework/core/Hash.h"
#include "framework/files/FFileModule.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSkinAnimation.h"
#include "framework/scene/FVertexColorAnimation.h"
#include "framework/scene/formats/SceneModelFile.h"

#include <algorithm>

FSceneModel::FSceneModel(FSceneResourceCache& cache) : FSceneResource(cache) {}

FSceneModel::~FSceneModel()
{
    cancelRead();
    linkTo(nullptr);
    for (FSceneModel* model : m_linkedToThis)
        model->m_linked = nullptr;
    for (FCamera* camera : m_followers)
        if (camera)
            camera->m_follow = {};
    for (FCamera* camera : m_mounts)
        if (camera)
            camera->m_mount = {};
}

bool FSceneModel::isReady() const
{
    if (m_renderClass == k_noRenderClass)
        return false;
    LoadState waiting = LoadState::k_waiting;
    if (m_state == waiting && std::ranges::all_of(m_materials, [](const FModelMaterial* material) {
            return !material || material->isReady();
        }))
        m_state.compare_exchange_strong(waiting, LoadState::k_ready);
    return m_state == LoadState::k_ready;
}

void FSceneModel::cancelRead()
{
    // Kept, not cleared: the reader's thread may still be reading it until the cancel returns.
    if (m_pendingRead)
        m_pendingRead->cancel();
}

void FSceneModel::load(std::string_view path)
{
    // A read still pending would end in a model that this load has made anew.
    cancelRead();
    m_state = LoadState::k_loading;
    const std::optional<Bytes> bytes = readFile(path);
    m_state = bytes && take(*bytes, nullptr) ? LoadState::k_ready : LoadState::k_failed;
}

void FSceneModel::load(std::string_view path, bool asynchronous)
{
    if (!asynchronous) {
        load(path);
        return;
    }
    cancelRead();
    m_state = LoadState::k_loading;
    readFileInBackground(path, m_pendingRead);
}

void FSceneModel::onLoaded(int error, std::size_t /*byteCount*/)
{
    LoadState loading = LoadState::k_loading;
    if (error != 0 || m_state != loading) {
        m_state = LoadState::k_failed;
        return;
    }
    const Bytes bytes = m_pendingRead->takeBytes();
    m_state = take(bytes, nullptr) ? LoadState::k_waiting : LoadState::k_failed;
}

void FSceneModel::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    m_state = LoadState::k_loading;
    const std::optional<ByteView> entry = container.entry(id);
    m_state = !entry || take(after(*entry, 4), &container) ? LoadState::k_ready : LoadState::k_failed;
}

bool FSceneModel::take(ByteView bytes, const FResourceContainer* container)
{
    SceneModelFile file;
    try {
        const std::size_t end = m_skin.read(bytes);
        const SceneModelFile::Pool pool{m_skin.positions().size(), m_skin.colors().size(), m_skin.coordinates().size()};
        file = SceneModelFile::read(bytes.subspan(end), pool);
    } catch (const FDebug::LoomcraftException&) {
        m_skin = FSoftwareSkin();
        return false;
    }
    build(file, container);
    return true;
}

void FSceneModel::addMaterial(std::string_view name, const FResourceContainer* container)
{
    m_materials.push_back(static_cast<FModelMaterial*>(
        container ? cache().createFromContainer(ResourceKind::k_material, ::hashName(name), *container)
                  : cache().createUnshared(ResourceKind::k_material, name)));
}

void FSceneModel::build(SceneModelFile& file, const FResourceContainer* container)
{
    m_world = m_placement = file.world;
    m_boneKey = ResourceKey::of(file.boneHash);
    m_linkKey = ResourceKey::of(file.linkHash);
    for (SceneModelFile::Mesh& block : file.meshes) {
        std::unique_ptr<FMesh> mesh = cache().createMesh();
        mesh->load(std::move(block), m_skin);
        m_meshes.push_back(std::move(mesh));
    }
    for (const std::string& name : file.materials)
        addMaterial(name, container);
    if (file.inFront)
        setFlags(k_inFront);

    const std::span<const FVector3> points = m_skin.positions();
    m_centre = {};
    for (const FVector3 point : points)
        m_centre += point;
    if (!points.empty())
        m_centre = divide(m_centre, static_cast<float>(points.size()));
}

void FSceneModel::releaseReferences()
{
    cancelRead();
    for (FModelMaterial*& material : m_materials)
        releaseHeld(std::exchange(material, nullptr));
    m_materials.clear();
    m_meshes.clear();
    m_colorAnimation = nullptr;
    releaseHeld(std::exchange(m_nodeAnimation, nullptr));
    releaseHeld(std::exchange(m_skinAnimation, nullptr));
    releaseHeld(std::exchange(m_skeleton, nullptr));
    releaseHeld(std::exchange(m_light, nullptr));
}

void FSceneModel::releaseHeld(FSceneResource* resource)
{
    if (resource)
        cache().release(*resource);
}

void FSceneModel::setSkeleton(FSkeleton* skeleton)
{
    releaseHeld(std::exchange(m_skeleton, skeleton));
}

void FSceneModel::setSkinAnimation(FSkinAnimation* animation)
{
    releaseHeld(std::exchange(m_skinAnimation, animation));
}

void FSceneModel::setNodeAnimation(FNodeAnimation* animation)
{
    releaseHeld(std::exchange(m_nodeAnimation, animation));
}

void FSceneModel::setLight(FLight* light)
{
    releaseHeld(std::exchange(m_light, light));
}

FVector3 FSceneModel::position() const
{
    return transformPoint(m_centre, m_world);
}

void FSceneModel::linkTo(FSceneModel* linked)
{
    if (m_linked)
        std::erase(m_linked->m_linkedToThis, this);
    m_linked = linked;
    if (linked)
        linked->m_linkedToThis.push_back(this);
}

void FSceneModel::clearSeenThisFrame()
{
    m_seenThisFrame = false;
    // Up the links for as far as they are marked, which ends at a ring too.
    for (FSceneModel* linked = m_linked; linked && linked->m_seenThisFrame; linked = linked->m_linked)
        linked->m_seenThisFrame = false;
}

void FSceneModel::update(FRenderContext3D& context)
{
    // Marked on the way in, so that a ring of links, or a model linked to itself, ends here.
    if (m_seenThisFrame)
        return;
    m_seenThisFrame = true;
    // A second view of the frame shows it as the first left it, so that it moves on at one pace however many show it.
    if (!m_updates.take(context.m_frame))
        return;
    if (m_linked)
        m_linked->update(context);

    context.m_currentWorld = &m_world;
    context.m_currentSkin = &m_skin;
    const auto elapsedMs = static_cast<std::uint32_t>(std::max(context.m_elapsedMs, 0));
    stepControllers(elapsedMs);
    if (m_nodeAnimation)
        m_world = m_nodeAnimation->worldMatrixAt(m_sharedController ? *m_sharedController : m_nodeController);
    if (!m_linkKey.isZero() && !m_linked)
        linkTo(cache().find<FSceneModel>(m_linkKey));
    if (m_linked)
        m_world = m_linked->m_world;
    placeOnSkeleton();
    colourVertices(context, elapsedMs);
    for (const std::unique_ptr<FMesh>& mesh : m_meshes)
        mesh->update(context);
    stepMaterials(elapsedMs, context.m_frame);
}

void FSceneModel::stepControllers(std::uint32_t elapsedMs)
{
    if (m_sharedController)
        return;
    if (m_nodeAnimation || (m_colorAnimation && !m_colorSlots.isActive()))
        m_nodeController.update(elapsedMs);
    if (m_skinAnimation)
        m_skinController.update(elapsedMs);
}

void FSceneModel::placeOnSkeleton()
{
    // A model on a bone may use the skeleton of the model that it is linked to; until that one is found and has
    // a skeleton, it waits.
    FSkeleton* skeleton = m_skeleton;
    if (!skeleton && !m_boneKey.isZero() && m_linked)
        skeleton = m_linked->m_skeleton;
    if (!skeleton)
        return;
    if (!m_boneKey.isZero()) {
        // On the world of this frame: from the node animation or the link, else its own placement, which the
        // bone would otherwise carry further every frame. The bone carries it as it carries the skin: from the pose
        // that the model was made in to the one that the skeleton's owner gave it this frame.
        const FMatrix4 base = m_nodeAnimation || m_linked ? m_world : m_placement;
        m_world = skeleton->skinMatrixOf(m_boneKey.nameHash()) * base;
        return;
    }
    if (m_skinAnimation)
        m_skinAnimation->evaluate(m_sharedController ? *m_sharedController : m_skinController, *skeleton);
    skeleton->updatePose();
    m_skin.deform(*skeleton);
}

const FPlayController& FSceneModel::colorController() const
{
    return m_sharedController ? *m_sharedController : m_nodeController;
}

void FSceneModel::colourVertices(FRenderContext3D& context, std::uint32_t elapsedMs)
{
    if (m_colorSlots.isActive()) {
        if (m_colorSlots.update(context, m_skin.colors(), static_cast<float>(elapsedMs)))
            m_colorSlots.collect();
        return;
    }
    if (!m_colorAnimation)
        return;
    const bool channels = m_colorAnimation->evaluateChannels(m_skin.colors(), colorController(), false);
    const bool keyed = m_colorAnimation->evaluateKeyedColors(colorController());
    if (channels || keyed)
        updateVertexColours(*m_colorAnimation, nullptr);
}

void FSceneModel::stepMaterials(std::uint32_t elapsedMs, std::uint64_t frameNumber)
{
    for (std::size_t index = 0; index < m_materials.size(); ++index) {
        FModelMaterial* const material = m_materials[index];
        if (!material)
            continue;
        // A material that another model shares has been stepped already when that one came first in this frame;
        // this one still shows the frame that its flip books have reached.
        const bool steps = material->takeStep(frameNumber);
        if (steps)
            material->coordinateController().update(elapsedMs);
        const std::vector<FTextureAnimation*>& animations = material->textureAnimations();
        for (std::size_t slot = 0; slot < animations.size(); ++slot) {
            FTextureAnimation* const animation = animations[slot];
            if (!animation)
                continue;
            if (steps)
                animation->controller().update(elapsedMs);
            const std::uint32_t selector = material->frameSelector();
            const float frame = selector == FModelMaterial::k_followControllers ? animation->controller().currentFrame()
                                                                                : static_cast<float>(selector);
            const std::string name = animation->nameAt(frame);
            if (!name.empty())
                setMaterialTexture(index, slot, name, true);
        }
    }
}

void FSceneModel::commit()
{
    if (m_materialsChanged) {
        const std::scoped_lock lock(m_commitLock);
        for (FModelMaterial* material : m_materials)
            if (material)
                material->commit();
        m_materialsChanged = false;
        setFlags(k_materialsChanged);
    }
    if (m_texturesChanged) {
        const std::scoped_lock lock(m_commitLock);
        bool created = true;
        for (FModelMaterial* material : m_materials)
            if (material) {
                material->commitTextures();
                created = material->texturesCreated() && created;
            }
        m_texturesChanged = false;
        if (!created)
            setFlags(k_materialsChanged);
    }
}

void FSceneModel::setMaterial(std::size_t index, std::string_view name, bool shared)
{
    if (name.empty() || index >= m_materials.size())
        return;
    FModelMaterial*& material = m_materials[index];
    if (material && material->nameHash() == ::hashName(name))
        return;
    FSceneResource* replacement = nullptr;
    if (material)
        replacement = cache().replace(material->key(), name, ResourceKind::k_material, shared);
    else
        replacement = shared ? cache().getOrCreate(ResourceKind::k_material, name)
                             : cache().createUnshared(ResourceKind::k_material, name);
    material = static_cast<FModelMaterial*>(replacement);
    m_materialsChanged = true;
}

void FSceneModel::setMaterialTexture(std::size_t index, std::size_t slot, std::string_view name, bool shared)
{
    if (index < m_materials.size() && m_materials[index] && m_materials[index]->setTexture(slot, name, shared))
        m_texturesChanged = true;
}

void FSceneModel::updateVertexColours(const FVertexColorAnimation& animation, FColorAnimationSlots::Buffers* buffers)
{
    for (std::size_t index = 0; index < m_meshes.size(); ++index) {
        FMesh& mesh = *m_meshes[index];
        if (buffers) {
            if (index < buffers->size()) {
                mesh.applyColourRuns(index, animation, (*buffers)[index]);
                mesh.applyColourGroups(index, animation, (*buffers)[index]);
            }
        } else if (mesh.lockColours()) {
            mesh.applyColourRuns(index, animation);
            mesh.applyColourGroups(index, animation);
            mesh.unlockColours();
        }
    }
}

void FSceneModel::refreshVertexColours()
{
    for (const std::unique_ptr<FMesh>& mesh : m_meshes)
        mesh->restoreColours(m_skin);
}

void FSceneModel::copyVertexColours(FRenderContext3D& /*context*/, FColorAnimationSlots::Buffers& buffers)
{
    buffers.resize(m_meshes.size());
    for (std::size_t index = 0; index < m_meshes.size(); ++index)
        buffers[index] = m_meshes[index]->baseColours(m_skin);
}

void FSceneModel::addVertexColours(const FVertexColorAnimation& animation, FColorAnimationSlots::Buffers& buffers)
{
    updateVertexColours(animation, &buffers);
}

void FSceneModel::writeVertexColours(const FColorAnimationSlots::Buffers& buffers)
{
    for (std::size_t index = 0; index < m_meshes.size() && index < buffers.size(); ++index)
        m_meshes[index]->copyColours(buffers[index]);
}

void FSceneModel::adoptColorAnimation(FVertexColorAnimation& animation)
{
    m_colorAnimation = &animation;
}

bool FSceneModel::attachCamera(std::array<FCamera*, k_cameraSlots>& slots, FCamera& camera)
{
    if (std::ranges::find(slots, &camera) != slots.end())
        return true;
    // The last free slot, as the cameras have always taken them.
    const auto free = std::ranges::find(slots.rbegin(), slots.rend(), nullptr);
    if (free == slots.rend())
        return false;
    *free = &camera;
    return true;
}

void FSceneModel::detachCamera(std::array<FCamera*, k_cameraSlots>& slots, const FCamera& camera)
{
    std::ranges::replace(slots, &camera, nullptr);
}
