#include "Fuzz.h"
#include "engine/formats/DirectoryFile.h"
#include "engine/formats/LightFile.h"
#include "engine/formats/MaterialFile.h"
#include "engine/formats/PictureFile.h"
#include "engine/formats/StageFile.h"
#include "framework/files/FFileModule.h"
#include "framework/media/image/Dxt1.h"
#include "framework/scene/FEmitter.h"
#include "framework/scene/FSceneResourceCache.h"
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
    cache.createUnshared<FEmitter>("fuzz");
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
}
