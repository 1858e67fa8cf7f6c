#include "Fuzz.h"
#include "engine/formats/DirectoryFile.h"
#include "engine/formats/LightFile.h"
#include "engine/formats/MaterialFile.h"
#include "engine/formats/PictureFile.h"
#include "engine/formats/StageFile.h"
#include "framework/core/Hash.h"
#include "framework/files/FFileModule.h"
#include "framework/media/image/Dxt1.h"
#include "framework/media/image/RiffPalette.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FResourceContainer.h"
#include "framework/scene/FSceneEmitter.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/FSceneTexture.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSkinAnimation.h"
#include "framework/scene/FVertexColorAnimation.h"
#include "framework/scene/formats/AnimationFile.h"
#include "framework/scene/formats/CameraFile.h"
#include "framework/scene/formats/Encoding.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/SceneLightFile.h"
#include "framework/scene/formats/SceneModelFile.h"
#include "framework/scene/formats/SkeletonFile.h"
#include "framework/scene/formats/TextureAnimFile.h"
#include "framework/scene/formats/VertexColorAnimationFile.h"

namespace {

template <class File, class... Args>
void tryReading(ByteView bytes, Args... args)
{
    try {
        File::read(bytes, args...);
    } catch (const FDebug::LoomcraftException&) {
    }
}

template <class... Files>
void tryEach(ByteView bytes)
{
    (tryReading<Files>(bytes), ...);
}

/// An effect-shaded model opens with the vertex pool and the skin of ".mdl"; what follows must stay inside them.
void tryReadingSceneModel(ByteView bytes)
{
    try {
        std::size_t end = 0;
        const ModelFile pool = ModelFile::readSkin(bytes, end);
        SceneModelFile::read(bytes.subspan(end), {pool.positions.size(), pool.colors.size(), pool.coordinates.size()});
    } catch (const FDebug::LoomcraftException&) {
    }
}

/// Particle systems and emitters are read by the resources themselves, which must take damage as a failed load.
void tryLoadingParticles(const Bytes& bytes)
{
    FFileModule files;
    files.mount(makeMemoryFile("fuzz", bytes));
    FSceneResourceCache cache(files);
    FParticleSystem(cache).load("fuzz");
    cache.createUnshared<FSceneEmitter>("fuzz");
}

/// A small model that is whole, and its skeleton, for the fuzzed file to play against: three points, two of them on
/// the bones, and one mesh with colours.
void mountGoodFiles(FFileModule& files)
{
    ModelFile points;
    points.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    points.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    points.colors = {0xFF102030, 0xFF405060};
    points.skin = {{.position = 0, .boneCount = 1, .bones = {0}},
                   {.position = 1, .boneCount = 2, .bones = {0, 1}, .weights = {0.5f, 0.5f, 0}}};
    SceneModelFile rest;
    rest.meshes = {{.pointMap = {0, 1, 2}, .colorMap = {0, 1, 1}, .indices = {0, 1, 2}, .triangleCount = 1}};
    rest.materials = {"fuzzed"};
    Bytes model = points.writeSkin();
    const Bytes tail = rest.write();
    model.insert(model.end(), tail.begin(), tail.end());
    files.mount(makeMemoryFile("good.mdl", std::move(model)));
    const SkeletonFile bones{.bones = {{hashName("root"), {}, SkeletonFile::k_noParent}, {hashName("tip"), {}, 0}}};
    files.mount(makeMemoryFile("good.skl", bones.write()));
}

/// The fuzzed file as every kind of resource, each played for a few frames beside the whole ones: what a reader
/// lets through must keep them inside their arrays.
void tryLoadingResources(const Bytes& bytes)
{
    FFileModule files;
    files.mount(makeMemoryFile("fuzzed", bytes));
    mountGoodFiles(files);
    FSceneResourceCache cache(files);
    FRenderContext3D context;
    context.m_elapsedMs = 40;

    FSceneModel& fuzzed = *cache.getOrCreate<FSceneModel>("fuzzed");
    fuzzed.setSkeleton(cache.getOrCreate<FSkeleton>("good.skl"));
    FSceneModel& good = *cache.getOrCreate<FSceneModel>("good.mdl");
    good.setSkeleton(cache.getOrCreate<FSkeleton>("fuzzed"));
    good.setSkinAnimation(cache.getOrCreate<FSkinAnimation>("fuzzed"));
    FVertexColorAnimation& colors = *cache.getOrCreate<FVertexColorAnimation>("fuzzed");
    good.setColorAnimation(&colors);
    fuzzed.setColorAnimation(&colors);
    FCamera& camera = *cache.getOrCreate<FCamera>("fuzzed");
    camera.follow(&fuzzed, "tip", 0.5f);
    for (int frame = 0; frame < 3; ++frame) {
        for (FSceneModel* model : {&fuzzed, &good}) {
            model->clearSeenThisFrame();
            model->update(context);
            model->commit();
        }
        camera.update(40);
        cache.commitReplacements(nullptr);
    }
    for (FSceneResource* resource : std::initializer_list<FSceneResource*>{&fuzzed, &good, &colors, &camera})
        cache.release(*resource);
}

/// The fuzzed file as a container, and as the entry of every kind in one: entries must not be read past their end.
void tryLoadingFromContainers(const Bytes& bytes)
{
    try {
        const FResourceContainer fuzzed(bytes);
        for (const std::uint32_t id : {0u, 1u, hashName("fuzzed")})
            fuzzed.entry(id);
    } catch (const FDebug::LoomcraftException&) {
    }
    const FResourceContainer container(
        FResourceContainer::write({{1, bytes}, {hashName("fuzzed.png"), bytes}, {hashName("fuzzed.dds"), bytes}}));
    FFileModule noFiles;
    FSceneResourceCache cache(noFiles);
    for (std::int32_t kind = 1; kind <= 12; ++kind)
        if (FSceneResource* made = cache.createFromContainer(static_cast<ResourceKind>(kind), 1, container))
            cache.release(*made);
    for (const char* name : {"fuzzed.png", "fuzzed.dds"})
        if (FSceneTexture* texture = cache.createTextureFromContainer(name, container))
            cache.release(*texture);
}

} // namespace

/// These formats have no signatures, so every input is given to every reader.
void fuzzFile(const FFileHandle& file)
{
    const Bytes bytes = file->open()->readAll();
    tryEach<SkinAnimationFile, ModelAnimationFile, CameraFile, DirectoryFile, LightFile, ModelFile, PictureFile,
            PaletteFile, SceneLightFile, SkeletonFile, StageEventsFile, StageFile, TextureAnimFile,
            VertexColorAnimationFile>(bytes);
    tryReadingSceneModel(bytes);
    tryLoadingParticles(bytes);
    tryLoadingResources(bytes);
    tryLoadingFromContainers(bytes);
    tryReading<MaterialFile>(bytes, [](const std::string&) { return 2; });
    tryReading<ModelMaterialFile>(bytes, [](const std::string&) { return 2; });
    try {
        decode<FByteTrack>(bytes);
    } catch (const FDebug::LoomcraftException&) {
    }
    try {
        readDxt1Dds(bytes);
    } catch (const FDebug::LoomcraftException&) {
    }
    try {
        readDds(bytes);
    } catch (const FDebug::LoomcraftException&) {
    }
    try {
        readRiffPalette(bytes);
    } catch (const FDebug::LoomcraftException&) {
    }
}
