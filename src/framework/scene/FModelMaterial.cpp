#include "framework/scene/FModelMaterial.h"

#include "framework/core/Hash.h"
#include "framework/files/FFileModule.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/formats/ModelMaterialFile.h"

namespace {

std::array<float, 4> withAlpha(FVector3 color, float alpha)
{
    return {color.x, color.y, color.z, alpha};
}

} // namespace

FModelMaterial::FModelMaterial(FSceneResourceCache& cache) : FSceneResource(cache) {}

FModelMaterial::~FModelMaterial()
{
    if (m_pendingRead)
        m_pendingRead->cancel();
}

void FModelMaterial::load(std::string_view path)
{
    // A read still pending would end in a material that this load has made anew.
    if (m_pendingRead)
        m_pendingRead->cancel();
    m_state = LoadState::k_loading;
    finishLoad(parse(readFile(path)), nullptr);
}

void FModelMaterial::load(std::string_view path, bool asynchronous)
{
    if (!asynchronous) {
        load(path);
        return;
    }
    if (m_pendingRead)
        m_pendingRead->cancel();
    m_state = LoadState::k_loading;
    readFileInBackground(path, m_pendingRead);
}

void FModelMaterial::onLoaded(int error, std::size_t /*byteCount*/)
{
    if (error != 0 || m_state != LoadState::k_loading) {
        m_state = LoadState::k_failed;
        return;
    }
    finishLoad(parse(m_pendingRead->takeBytes()), nullptr, LoadState::k_waiting);
}

bool FModelMaterial::isReady() const
{
    LoadState waiting = LoadState::k_waiting;
    if (m_state == waiting &&
        std::ranges::all_of(m_textures, [](const FSceneTexture* texture) { return !texture || texture->isReady(); }))
        m_state.compare_exchange_strong(waiting, LoadState::k_ready);
    return m_state == LoadState::k_ready;
}

std::optional<ModelMaterialFile> FModelMaterial::parse(const std::optional<Bytes>& bytes)
{
    if (!bytes)
        return std::nullopt;
    // The flip books are loaded as the file names them, since only they know how many tracks follow each.
    const ModelMaterialFile::TextureCount textureCount = [this](const std::string& name) -> std::size_t {
        FTextureAnimation* animation = m_animations.emplace_back(cache().createUnshared<FTextureAnimation>(name));
        return animation ? animation->textures().size() : 0;
    };
    return parseAs<ModelMaterialFile>(*bytes, textureCount);
}

void FModelMaterial::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    m_state = LoadState::k_loading;
    const std::optional<ByteView> entry = container.entry(id);
    if (!entry) {
        m_state = LoadState::k_ready;
        return;
    }
    const ModelMaterialFile::TextureCount textureCount = [&](const std::string& name) -> std::size_t {
        auto* animation = static_cast<FTextureAnimation*>(
            cache().createFromContainer(ResourceKind::k_textureAnimation, ::hashName(name), container));
        m_animations.push_back(animation);
        return animation ? animation->textures().size() : 0;
    };
    std::optional<ModelMaterialFile> file;
    try {
        // Eight bytes, and a name that the material does without.
        LittleEndianReader reader(*entry);
        reader.skip(8);
        std::string name;
        readName(reader, name);
        file = ModelMaterialFile::readEntry(entry->subspan(reader.position()), textureCount);
    } catch (const FDebug::LoomcraftException&) {
    }
    finishLoad(std::move(file), &container);
}

void FModelMaterial::finishLoad(std::optional<ModelMaterialFile> file, const FResourceContainer* container,
                                LoadState done)
{
    if (!file) {
        releaseHeld();
        m_textures.clear();
        m_roles.clear();
        m_animations.clear();
        m_state = LoadState::k_failed;
        return;
    }
    takeFile(*file, container);
    m_state = done;
}

void FModelMaterial::takeFile(ModelMaterialFile& file, const FResourceContainer* container)
{
    m_mixed = file.mixed;
    if (m_mixed) {
        m_mixColor1 = file.mixColor1;
        m_mixColor2 = file.mixColor2;
    }
    m_frameOffset = file.frameOffset;

    const float alpha = file.opacity.sample(0);
    m_device = {withAlpha(file.diffuse, alpha),
                withAlpha(file.ambient, alpha),
                withAlpha(file.specular, alpha),
                {0, 0, 0, 0},
                file.power};
    takeTextures(file, container);
    takeAnimations(file);
    timeCoordinates();
}

void FModelMaterial::takeTextures(ModelMaterialFile& file, const FResourceContainer* container)
{
    growSlots(file.textures.size());
    for (std::size_t slot = 0; slot < file.textures.size(); ++slot) {
        ModelMaterialFile::Texture& record = file.textures[slot];
        FSceneTexture* texture = container ? cache().createTextureFromContainer(record.name, *container)
                                           : cache().getOrCreate<FSceneTexture>(record.name);
        m_roles[slot] = static_cast<TextureRole>(record.slot);
        if (texture)
            texture->setRole(m_roles[slot]);
        m_textures[slot] = texture;
        m_uvTracks[slot] = std::move(record.coordinates);
    }
}

/// The tracks of a flip book take the place of those of the first slots; only the slots that exist keep one, since
/// each slot draws with its own.
void FModelMaterial::takeAnimations(ModelMaterialFile& file)
{
    for (std::size_t i = 0; i < m_animations.size(); ++i) {
        ModelMaterialFile::Animation& record = file.animations[i];
        if (FTextureAnimation* animation = m_animations[i]) {
            animation->setRole(static_cast<TextureRole>(record.slot));
            animation->controller().frameOffset = m_frameOffset;
        }
        const std::size_t tracks = std::min(record.coordinates.size(), m_uvTracks.size());
        std::move(record.coordinates.begin(), record.coordinates.begin() + static_cast<std::ptrdiff_t>(tracks),
                  m_uvTracks.begin());
    }
}

void FModelMaterial::apply(FRenderContext3D& context) const
{
    context.m_material = m_device;
    FEffectPool& effect = context.m_effect;
    effect.setFloat(EffectParameter::k_opacity, m_opacity);
    effect.setBool(EffectParameter::k_isMixed, m_mixed);
    effect.setVector(EffectParameter::k_mixColor1, {m_mixColor1.x, m_mixColor1.y, m_mixColor1.z, m_mixColor2.x});
    effect.setVector(EffectParameter::k_mixColor2, {m_mixColor2.x, m_mixColor2.y, m_mixColor2.z, 0});

    if (m_textures.empty())
        context.setSampler(0, nullptr);
    // Each texture says whether its coordinates move; they all move while any of them does.
    bool moving = false;
    for (std::size_t slot = 0; slot < m_textures.size(); ++slot)
        if (const FSceneTexture* texture = m_textures[slot]) {
            context.m_uvTrack = &m_uvTracks[slot];
            context.m_uvController = &m_coordinateController;
            texture->apply(context, slot, m_roles[slot]);
            moving = effect.getBool(EffectParameter::k_uvAnim) || moving;
        }
    effect.setBool(EffectParameter::k_uvAnim, moving);
}

void FModelMaterial::releaseReferences()
{
    // No read in the background reaches it from here on.
    if (m_pendingRead)
        m_pendingRead->cancel();
    releaseHeld();
}

void FModelMaterial::releaseHeld()
{
    for (const FSceneTexture* texture : m_textures)
        if (texture)
            cache().release(*texture);
    for (const FTextureAnimation* animation : m_animations)
        if (animation)
            cache().release(*animation);
}

void FModelMaterial::createDeviceTextures(FRenderContext3D& context)
{
    for (FSceneTexture* texture : m_textures)
        if (texture)
            texture->createTexture(context);
}

bool FModelMaterial::texturesCreated() const
{
    return std::ranges::all_of(m_textures,
                               [](const FSceneTexture* texture) { return !texture || texture->isCreated(); });
}

bool FModelMaterial::setTexture(std::size_t slot, std::string_view name, bool shared)
{
    if (slot >= m_textures.size())
        growSlots(slot + 1);
    FSceneTexture*& entry = m_textures[slot];
    if (!entry) {
        entry = shared ? cache().getOrCreate<FSceneTexture>(name) : cache().createUnshared<FSceneTexture>(name);
        // A slot that had no texture has the role that its first texture was given, as by the flip book that plays it.
        if (entry)
            m_roles[slot] = entry->role();
        return true;
    }
    if (entry->nameHash() == ::hashName(name))
        return false;
    const TextureRole role = entry->role();
    entry = static_cast<FSceneTexture*>(cache().replace(entry->key(), name, FSceneTexture::k_kind, shared));
    // In its predecessor's role from now on: swapped between frames, that one goes at the next frame's commit of the
    // cache, before the model commits the swap.
    if (entry)
        entry->setRole(role);
    return true;
}

void FModelMaterial::commitTextures()
{
    for (FSceneTexture* texture : m_textures)
        if (texture && texture->source()) {
            texture->setRole(static_cast<const FSceneTexture*>(texture->source())->role());
            texture->commit();
        }
}

void FModelMaterial::timeCoordinates()
{
    float lastKey = 0;
    for (const FUVTrack& track : m_uvTracks)
        if (!track.isEmpty())
            lastKey = std::max(lastKey, track.frames.back());
    // Its last frame is the last key's, so that the longest track shows every key before it starts again.
    m_coordinateController.setFrameCount(lastKey + 1);
}

void FModelMaterial::growSlots(std::size_t count)
{
    m_textures.resize(std::max(count, m_textures.size()));
    m_roles.resize(m_textures.size());
    m_uvTracks.resize(m_textures.size());
}
