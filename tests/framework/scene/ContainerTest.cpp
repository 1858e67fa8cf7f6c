#include "framework/core/Hash.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FParticleSystem.h"
#include "framework/scene/FResourceContainer.h"
#include "framework/scene/FSceneEmitter.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSkinAnimation.h"
#include "framework/scene/FVertexColorAnimation.h"
#include "framework/scene/ParticleFiles.h"
#include "framework/scene/SceneFiles.h"
#include "framework/scene/formats/AnimationFile.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/SceneLightFile.h"
#include "framework/scene/formats/TextureAnimFile.h"
#include "framework/scene/formats/VertexColorAnimationFile.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

#include <cstring>
#include <list>

namespace {

using Entries = std::vector<std::pair<std::uint32_t, Bytes>>;

/// The words that lead an entry, then what follows them.
Bytes led(std::size_t leading, const Bytes& rest)
{
    Bytes bytes(leading, 0xAB);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

Bytes concatenated(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

/// A triangle with colours, drawn with a material that has a texture and a flip book of it.
Bytes modelFile()
{
    ModelFile points;
    points.positions = {{0, 0, 0}, {1, 0, 0}, {0, 3, 0}};
    points.normals.assign(3, {0, 0, -1});
    points.colors = {0x00FF0000};
    points.coordinates = {{0, 0}};
    SceneModelFile rest;
    rest.world.setTranslation({1, 2, 3});
    rest.meshes = {{.pointMap = {0, 1, 2},
                    .colorMap = {0, 0, 0},
                    .coordinateMap = {0, 0, 0},
                    .indices = {0, 1, 2},
                    .triangleCount = 1}};
    rest.materials = {"skin.mtl"};
    return modelBytes(points, rest);
}

ModelMaterialFile materialFile()
{
    ModelMaterialFile material;
    material.diffuse = {0.5f, 0.25f, 1};
    material.power = 4;
    material.opacity.add(0, 0.75f);
    material.textures = {{.slot = 1, .name = "skin.png"}};
    material.animations = {{.slot = 1, .name = "flip.tan", .coordinates = {{}}}};
    return material;
}

TextureAnimFile flipBook()
{
    TextureAnimFile book{.slot = 1, .textures = {"skin.png"}, .frameCount = 4, .speed = 2};
    book.names.add(0, "skin.png");
    return book;
}

SceneLightFile lightFile()
{
    return {.kind = SceneLightFile::k_directional,
            .multiplier = 2,
            .diffuse = {1, 0.5f, 0},
            .rimPower = 9,
            .rimGloss = 8,
            .rimColor = {0, 1, 0}};
}

/// Each kind both as files and in one container, under ids 1 to 9.
class Container : public SceneFiles {
protected:
    Container()
    {
        m_texture = encodePng(Bitmap({2, 1}, FColor::rgba(10, 20, 30)), PngChannels::k_colorAndAlpha);
        ModelAnimationFile slide;
        slide.position.add(0, {0, 0, 0});
        slide.position.add(10, {0, 5, 0});
        SkinAnimationFile bend{.frameCount = 10};
        bend.tracks = {{.bone = 0}};
        bend.tracks[0].position.add(0, {0, 1, 0});
        FByteTrack glow{.colorKeys = {{.slot = 0, .color = {1, 2, 3}}}};
        glow.weights.add(0, 255);
        const VertexColorAnimationFile paint{.slotSources = {0}, .channels = {glow}};
        const SkeletonFile bones{.bones = {{hashName("hip"), {}, 255}, {hashName("hand"), {}, 0}}};
        const ParticleBlock sparks{.spawnAmount = 7, .lifeBase = 40};
        FMatrix4 axes;
        axes.setTranslation({4, 5, 6});

        for (const auto& [name, bytes] : std::initializer_list<std::pair<std::string, Bytes>>{
                 {"skin.mdl", modelFile()},
                 {"skin.mtl", materialFile().write()},
                 {"skin.png", m_texture},
                 {"flip.tan", flipBook().write()},
                 {"body.skl", bones.write()},
                 {"slide.anm", slide.write()},
                 {"bend.anm", bend.write()},
                 {"paint.vca", paint.write()},
                 {"lamp.lit", lightFile().write()},
                 {"sparks.pts", particleSystemFile(sparks, {"skin.mtl"})},
                 {"sparks.emt", emitterFile(sparks, axes, {1, 1, 1}, {"skin.mtl"})}})
            addFile(name, bytes);
        const Bytes light = lightFile().write();
        m_entries = {
            {1, led(4, modelFile())},
            // Two words, the second of them zero, which a reader that skipped only one would take for an empty name.
            {hashName("skin.mtl"),
             concatenated({0xAB, 0xAB, 0xAB, 0xAB, 0, 0, 0, 0, 'd', 'r', 'o', 'p', 0}, materialFile().writeEntry())},
            {hashName("skin.png"), m_texture},
            {hashName("flip.tan"), flipBook().writeEntry()},
            {2, led(12, bones.write())},
            {3, led(8, slide.write())},
            {4, bend.write()},
            {5, led(4, paint.write())},
            {6, Bytes(light.begin(), light.begin() + 180)},
            {7, particleSystemFile(sparks)},
            {8, emitterFile(sparks, axes, {1, 1, 1}, {"skin.mtl"})},
        };
    }
    ~Container() override
    {
        for (auto [cache, held] : m_held)
            cache->release(*held);
    }

    template <class Resource>
    Resource& fromFile(const std::string& name)
    {
        return hold(m_cache, *m_cache.createUnshared<Resource>(name));
    }
    /// In a cache of its own, with no files: all that it reads comes from the container.
    template <class Resource>
    Resource& fromContainer(std::uint32_t id, const Bytes& container)
    {
        const FResourceContainer& read = m_containers.emplace_back(container);
        return hold(m_packed, *static_cast<Resource*>(m_packed.createFromContainer(Resource::k_kind, id, read)));
    }
    template <class Resource>
    Resource& hold(FSceneResourceCache& cache, Resource& resource)
    {
        m_held.emplace_back(&cache, &resource);
        return resource;
    }

    Bytes m_texture;
    Entries m_entries;
    std::list<FResourceContainer> m_containers;
    FFileModule m_noFiles;
    FSceneResourceCache m_packed{m_noFiles};
    std::vector<std::pair<FSceneResourceCache*, FSceneResource*>> m_held;
};

} // namespace

TEST(ResourceContainer, FindsAnEntryByItsHashAndCutsOneThatLiesAtTheFilesEnd)
{
    const Bytes file = FResourceContainer::write({{5, {1, 2, 3}}, {9, {4}}, {5, {7}}});
    const FResourceContainer container(file);
    ByteView cursor;
    ASSERT_TRUE(lookupContainerEntry(container, 5, cursor));
    EXPECT_THAT(cursor, testing::ElementsAre(1, 2, 3)) << "the first of two under one hash";
    EXPECT_FALSE(lookupContainerEntry(container, 6, cursor));
    EXPECT_EQ(cursor.data(), nullptr);

    // The second entry's size, and then its offset, said to reach past the end.
    for (const auto& [field, size] : {std::pair{24u, 2u}, {28u, 0u}}) {
        Bytes lying = file;
        lying[field + 1] = 0x10;
        EXPECT_EQ(FResourceContainer(lying).entry(9)->size(), size) << field;
    }
    EXPECT_THAT(
        [] {
            FResourceContainer(Bytes{'V', 'R', 'C', '0', 0, 0, 0, 0});
        },
        failsWith("not a resource container"));
    EXPECT_THAT([&] { FResourceContainer(Bytes(file.begin(), file.begin() + 30)); }, failsWith("cut short"));

    const Bytes names{'o', 'n', 'e', 0, 't', 'w', 'o'};
    LittleEndianReader reader(names);
    std::string name = "<";
    readName(reader, name);
    EXPECT_EQ(name, "<one");
    EXPECT_EQ(reader.position(), 4u);
}

TEST_F(Container, GivesEachKindWhatItsFileGivesIt)
{
    const Bytes container = FResourceContainer::write(m_entries);

    const FSceneModel& model = fromFile<FSceneModel>("skin.mdl");
    const FSceneModel& packed = fromContainer<FSceneModel>(1, container);
    ASSERT_EQ(packed.loadState(), LoadState::k_ready);
    EXPECT_EQ(packed.name(), "");
    EXPECT_EQ(packed.nameHash(), 1u);
    EXPECT_NE(packed.serial(), 0u) << "unshared: each read of the entry makes an object of its own";
    EXPECT_NE(&fromContainer<FSceneModel>(1, container), &packed);
    EXPECT_EQ(packed.world(), model.world());
    EXPECT_EQ(packed.centre(), model.centre());
    ASSERT_EQ(packed.meshes().size(), 1u);
    EXPECT_THAT(packed.meshes()[0]->positions(), testing::ElementsAreArray(model.meshes()[0]->positions()));
    EXPECT_THAT(packed.meshes()[0]->colors(), testing::ElementsAreArray(model.meshes()[0]->colors()));
    const FModelMaterial& material = *model.materials().at(0);
    const FModelMaterial& packedMaterial = *packed.materials().at(0);
    EXPECT_EQ(packedMaterial.loadState(), LoadState::k_ready);
    EXPECT_EQ(packedMaterial.deviceMaterial().diffuse, material.deviceMaterial().diffuse);
    EXPECT_EQ(packedMaterial.deviceMaterial().power, material.deviceMaterial().power);
    ASSERT_EQ(packedMaterial.textures().size(), 1u);
    EXPECT_EQ(packedMaterial.textures()[0]->pixels(), material.textures()[0]->pixels());
    EXPECT_EQ(packedMaterial.textures()[0]->role(), TextureRole::k_base);
    ASSERT_EQ(packedMaterial.textureAnimations().size(), 1u);
    const FTextureAnimation& book = *packedMaterial.textureAnimations()[0];
    EXPECT_EQ(book.names(), material.textureAnimations()[0]->names());
    EXPECT_EQ(book.controller().speed, 2);
    EXPECT_EQ(book.textures().at(0), packedMaterial.textures()[0]) << "one texture under the name";

    EXPECT_EQ(fromContainer<FSkeleton>(2, container).bones().size(), fromFile<FSkeleton>("body.skl").bones().size());
    EXPECT_EQ(fromContainer<FSkeleton>(2, container).bones()[1].key, hashName("hand"));
    EXPECT_EQ(fromContainer<FNodeAnimation>(3, container).positionTrack(),
              fromFile<FNodeAnimation>("slide.anm").positionTrack());
    FSkeleton& pose = fromFile<FSkeleton>("body.skl");
    fromContainer<FSkinAnimation>(4, container).evaluate(FPlayController(), pose);
    EXPECT_EQ(pose.bones()[0].position, (FVector3{0, 1, 0}));
    FVertexColorAnimation& paint = fromContainer<FVertexColorAnimation>(5, container);
    const std::uint32_t base = 0;
    EXPECT_TRUE(paint.evaluateChannels(std::span(&base, 1), FPlayController(), true));
    EXPECT_THAT(paint.slotColors(), testing::ElementsAre(0x010203u));

    const FLight& lamp = fromContainer<FLight>(6, container);
    SceneLightFile expected = fromFile<FLight>("lamp.lit").data();
    expected.rimPower = 3.5f;
    expected.rimGloss = 0.001f;
    EXPECT_EQ(lamp.data(), expected);

    EXPECT_EQ(fromContainer<FParticleSystem>(7, container).spawnAmount, 7);
    EXPECT_TRUE(fromContainer<FParticleSystem>(7, container).materials().empty());
    const FSceneEmitter& emitter = fromContainer<FSceneEmitter>(8, container);
    const FSceneEmitter& emitterFromFile = fromFile<FSceneEmitter>("sparks.emt");
    EXPECT_EQ(emitter.loadState(), LoadState::k_ready);
    EXPECT_EQ(emitter.emitterMatrix(), emitterFromFile.emitterMatrix());
    EXPECT_EQ(emitter.particleOrigin(), emitterFromFile.particleOrigin());
    EXPECT_EQ(emitter.particleSystem()->spawnAmount, 7);
    EXPECT_EQ(emitter.renderClass(), 0);
    EXPECT_EQ(emitter.materials().at(0)->textures().at(0)->pixels(), material.textures()[0]->pixels());
    EXPECT_FALSE(emitter.flags() & FSceneObject::k_inFront);
    EXPECT_TRUE(emitterFromFile.flags() & FSceneObject::k_inFront);
}

// A missing id reads nothing; an entry cut short fails as a file cut short does.
TEST_F(Container, LeavesAResourceEmptyWithoutItsEntryAndFailsItOnAShortOne)
{
    const Bytes container = FResourceContainer::write(m_entries);
    const FSceneModel& missing = fromContainer<FSceneModel>(99, container);
    EXPECT_EQ(missing.loadState(), LoadState::k_ready);
    EXPECT_TRUE(missing.meshes().empty());
    EXPECT_TRUE(fromContainer<FSkeleton>(99, container).bones().empty());
    EXPECT_EQ(fromContainer<FLight>(99, container).data(), SceneLightFile());
    const FSceneEmitter& noEmitter = fromContainer<FSceneEmitter>(99, container);
    EXPECT_EQ(noEmitter.loadState(), LoadState::k_none) << "left unread";
    EXPECT_EQ(noEmitter.particleSystem(), nullptr);
    const FSceneTexture& absent =
        hold(m_packed, *m_packed.createTextureFromContainer("absent.png", m_containers.back()));
    EXPECT_TRUE(absent.isFailed()) << "not read from nothing";
    EXPECT_EQ(absent.key(), ResourceKey::of(hashName("absent.png")));

    Entries cut = m_entries;
    for (auto& [id, bytes] : cut)
        bytes.resize(bytes.size() - 1);
    const Bytes shortened = FResourceContainer::write(cut);
    EXPECT_EQ(fromContainer<FSceneModel>(1, shortened).loadState(), LoadState::k_failed);
    EXPECT_TRUE(fromContainer<FSkeleton>(2, shortened).bones().empty());
    EXPECT_EQ(fromContainer<FLight>(6, shortened).data(), SceneLightFile());
    EXPECT_EQ(fromContainer<FSceneEmitter>(8, shortened).loadState(), LoadState::k_failed);
}

TEST(ModelMaterialEntry, CutsValueCTowardZero)
{
    for (const auto& [stored, read] : {std::pair{2.75f, 2u}, {-2.75f, 0xFFFFFFFEu}, {1e20f, 0u}}) {
        ModelMaterialFile material;
        material.opacity.add(0, 1);
        Bytes bytes = material.writeEntry();
        // Value C follows four colours and three numbers.
        std::memcpy(bytes.data() + 60, &stored, sizeof stored);
        EXPECT_EQ(ModelMaterialFile::readEntry(bytes, {}).extraC, read) << stored;
    }
}
