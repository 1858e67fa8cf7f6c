#include "MaterialRig.h"
#include "framework/files/ByteWriter.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/TextureAnimFile.h"

#include <thread>

namespace {

FUVTrack uvTrack(float angle)
{
    FUVTrack track;
    track.add(0, {angle, 0, 0, 1, 1});
    return track;
}

class ModelMaterial : public MaterialRig {
protected:
    ModelMaterial()
    {
        for (const char* name : {"base.png", "mask.png", "frame0.png", "frame1.png", "other.png"})
            addPng(name, Bitmap({2, 2}, k_white));
        TextureAnimFile flipBook;
        flipBook.textures = {"frame0.png", "frame1.png"};
        flipBook.frameCount = 2;
        add("flip.tan", flipBook);

        m_file.diffuse = {0.5f, 0.25f, 1};
        m_file.ambient = {0.1f, 0.2f, 0.3f};
        m_file.specular = {1, 1, 1};
        m_file.power = 8;
        m_file.frameOffset = 3;
        m_file.opacity.add(0, 0.75f);
        m_file.opacity.add(10, 0.25f);
        m_file.textures = {{1, "base.png", uvTrack(1)}, {5, "mask.png", uvTrack(2)}};
        add("plain.mtl", m_file);
    }

    FModelMaterial& loadWithFlipBook(std::vector<FUVTrack> coordinates)
    {
        m_file.animations = {{12, "flip.tan", std::move(coordinates)}};
        add("flipping.mtl", m_file);
        return *load<FModelMaterial>("flipping.mtl");
    }

    ModelMaterialFile m_file;
};

TEST_F(ModelMaterial, TakesItsColoursTexturesAndTracksFromItsFile)
{
    const FModelMaterial& material = *load<FModelMaterial>("plain.mtl");
    ASSERT_TRUE(material.isReady());
    const FModelMaterial::DeviceMaterial& device = material.deviceMaterial();
    using Color = std::array<float, 4>;
    EXPECT_EQ(device.diffuse, (Color{0.5f, 0.25f, 1, 0.75f}));
    EXPECT_EQ(device.ambient, (Color{0.1f, 0.2f, 0.3f, 0.75f}));
    EXPECT_EQ(device.specular, (Color{1, 1, 1, 0.75f}));
    EXPECT_EQ(device.emissive, (Color{0, 0, 0, 0}));
    EXPECT_EQ(device.power, 8);
    EXPECT_EQ(material.opacity(), 1);
    EXPECT_FALSE(material.isMixed());
    EXPECT_EQ(material.mixColor1(), FVector3());
    EXPECT_EQ(material.frameSelector(), FModelMaterial::k_followControllers);

    ASSERT_THAT(material.textures(),
                testing::ElementsAre(find<FSceneTexture>("base.png"), find<FSceneTexture>("mask.png")));
    EXPECT_EQ(material.textures()[0]->role(), TextureRole::k_base);
    EXPECT_EQ(material.textures()[1]->role(), TextureRole::k_mask);
    EXPECT_EQ(material.uvTracks(), (std::vector{uvTrack(1), uvTrack(2)}));
}

// Written byte by byte: four colours, three values, two words, the mixing word with its colours, the opacity track,
// each texture's role, name and texture-coordinate track, and each flip book's role, name and one texture-coordinate
// track for each of its textures.
TEST_F(ModelMaterial, ReadsItsFieldsInTheOrderLaidOut)
{
    const auto writeFloats = [](LittleEndianWriter& writer, std::initializer_list<float> values) {
        for (const float value : values)
            writer.writeFloat(value);
    };
    const auto writeUVTrack = [&](LittleEndianWriter& writer, const FUVKey& key) {
        writer.writeInt32(1);
        writer.writeFloat(0);
        for (const float value : key)
            writer.writeFloat(value);
    };
    const FUVKey base{1, 2, 3, 4, 0.5f}, mask{5, 6, 7, 8, -0.5f}, first{9, 8, 7, 6, 1}, second{1, 1, 0, 0, 2};
    for (const bool flipping : {false, true}) {
        SCOPED_TRACE(flipping);
        LittleEndianWriter writer;
        writeFloats(writer, {0.5f, 0.25f, 1, 0.1f, 0.2f, 0.3f, 1, 1, 1, 9, 9, 9, 7, 8, 6});
        writer.writeInt32(5); // value C
        writer.writeInt32(3); // the flip books' frame offset
        writer.writeInt32(7); // mixing, since it is not 0
        writeFloats(writer, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
        writer.writeInt32(2);
        writeFloats(writer, {0, 10, 0.75f, 0.25f});
        writer.writeInt32(2);
        writer.writeInt32(static_cast<std::int64_t>(TextureRole::k_base));
        writer.writeCString("base.png");
        writeUVTrack(writer, base);
        writer.writeInt32(static_cast<std::int64_t>(TextureRole::k_mask));
        writer.writeCString("mask.png");
        writeUVTrack(writer, mask);
        writer.writeInt32(flipping ? 1 : 0);
        if (flipping) {
            writer.writeInt32(static_cast<std::int64_t>(TextureRole::k_secondBase));
            writer.writeCString("flip.tan");
            writeUVTrack(writer, first);
            writeUVTrack(writer, second);
        }
        const std::string name = flipping ? "byhand-flipping.mtl" : "byhand.mtl";
        m_context.addFile(name, writer.take());
        const FModelMaterial& material = *load<FModelMaterial>(name);

        ASSERT_EQ(material.loadState(), LoadState::k_ready);
        using Color = std::array<float, 4>;
        EXPECT_EQ(material.deviceMaterial().diffuse, (Color{0.5f, 0.25f, 1, 0.75f}));
        EXPECT_EQ(material.deviceMaterial().ambient, (Color{0.1f, 0.2f, 0.3f, 0.75f}));
        EXPECT_EQ(material.deviceMaterial().power, 8);
        EXPECT_EQ(material.frameOffset(), 3u);
        EXPECT_TRUE(material.isMixed());
        EXPECT_EQ(material.mixColor1(), (FVector3{0.1f, 0.2f, 0.3f}));
        EXPECT_EQ(material.mixColor2(), (FVector3{0.4f, 0.5f, 0.6f}));
        ASSERT_THAT(material.textures(),
                    testing::ElementsAre(find<FSceneTexture>("base.png"), find<FSceneTexture>("mask.png")));
        EXPECT_THAT(material.roles(), testing::ElementsAre(TextureRole::k_base, TextureRole::k_mask));
        ASSERT_EQ(material.uvTracks().size(), 2u);
        EXPECT_EQ(material.uvTracks()[0].values, std::vector{flipping ? first : base});
        EXPECT_EQ(material.uvTracks()[1].values, std::vector{flipping ? second : mask});
        ASSERT_EQ(material.textureAnimations().size(), flipping ? 1u : 0u);
        if (flipping) {
            EXPECT_EQ(material.textureAnimations()[0]->role(), TextureRole::k_secondBase);
            EXPECT_EQ(material.textureAnimations()[0]->controller().frameOffset, 3u);
        }
    }
}

TEST_F(ModelMaterial, MixingColoursAreStoredOnlyWhenItMixes)
{
    // The opacity track's count follows the mixed word at once.
    EXPECT_EQ(m_file.write()[72], 2);
    m_file.mixed = true;
    m_file.mixColor1 = {1, 0, 0};
    m_file.mixColor2 = {0, 0, 1};
    EXPECT_EQ(m_file.write()[72 + 24], 2);
    add("mixed.mtl", m_file);
    const FModelMaterial& material = *load<FModelMaterial>("mixed.mtl");
    EXPECT_TRUE(material.isMixed());
    EXPECT_EQ(material.mixColor2(), (FVector3{0, 0, 1}));
}

TEST_F(ModelMaterial, SharesTexturesThatTheCacheHasAlready)
{
    add("second.mtl", m_file);
    load<FModelMaterial>("plain.mtl");
    const FModelMaterial& second = *load<FModelMaterial>("second.mtl");
    EXPECT_EQ(second.textures()[0], find<FSceneTexture>("base.png"));
    EXPECT_EQ(second.textures()[0]->referenceCount(), 2);

    m_cache.release(second);
    EXPECT_EQ(find<FSceneTexture>("base.png")->referenceCount(), 1);
}

TEST_F(ModelMaterial, MaterialsThatShareTexturesLoadOnSeveralThreadsAtOnce)
{
    constexpr int k_threads = 4;
    for (int i = 0; i < k_threads; ++i)
        add("material" + std::to_string(i) + ".mtl", m_file);
    std::vector<std::thread> threads;
    for (int i = 0; i < k_threads; ++i)
        threads.emplace_back([this, i] { load<FModelMaterial>("material" + std::to_string(i) + ".mtl"); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(find<FSceneTexture>("base.png")->referenceCount(), k_threads);
    EXPECT_EQ(find<FSceneTexture>("mask.png")->role(), TextureRole::k_mask);
}

TEST_F(ModelMaterial, HasAFlipBookOfItsOwnForEachRecord)
{
    FModelMaterial& material = loadWithFlipBook({uvTrack(7), uvTrack(8)});
    ASSERT_EQ(material.textureAnimations().size(), 1u);
    const FTextureAnimation& flipBook = *material.textureAnimations()[0];
    EXPECT_NE(flipBook.serial(), 0u);
    EXPECT_EQ(flipBook.role(), TextureRole::k_secondBase);
    EXPECT_EQ(flipBook.controller().frameOffset, 3u);
    // Its tracks take the place of those of the first slots.
    EXPECT_EQ(material.uvTracks(), (std::vector{uvTrack(7), uvTrack(8)}));

    m_cache.release(material);
    EXPECT_EQ(find<FSceneTexture>("frame0.png"), nullptr);
    EXPECT_EQ(find<FSceneTexture>("base.png"), nullptr);
}

TEST_F(ModelMaterial, KeepsOneTrackForEachSlotWhateverItsFlipBooksHave)
{
    m_file.textures.pop_back();
    EXPECT_EQ(loadWithFlipBook({uvTrack(7), uvTrack(8)}).uvTracks(), std::vector{uvTrack(7)});
}

TEST_F(ModelMaterial, AMissingOrDamagedFileFailsItAndHoldsNothing)
{
    m_file.animations = {{12, "flip.tan", {uvTrack(7), uvTrack(8)}}};
    for (const std::string& name : addPiecesOf(m_file.write(), 5, ".mtl")) {
        SCOPED_TRACE(name);
        const FModelMaterial& material = *load<FModelMaterial>(name);
        EXPECT_EQ(material.loadState(), LoadState::k_failed);
        EXPECT_TRUE(material.textures().empty());
        EXPECT_TRUE(material.textureAnimations().empty());
        for (const char* texture : {"base.png", "mask.png", "frame0.png"})
            EXPECT_EQ(find<FSceneTexture>(texture), nullptr) << texture;
    }
}

TEST_F(ModelMaterial, SettingTheSameTextureChangesNothing)
{
    FModelMaterial& material = *load<FModelMaterial>("plain.mtl");
    FSceneTexture* base = material.textures()[0];
    EXPECT_FALSE(material.setTexture(0, "base.png", true));
    EXPECT_FALSE(material.setTexture(0, "base.png", false));
    EXPECT_EQ(material.textures()[0], base);
    std::vector<FSceneResource*> dropped;
    m_cache.commitReplacements(&dropped);
    EXPECT_TRUE(dropped.empty());
    EXPECT_EQ(base->referenceCount(), 1);
}

// Shared, the new texture is the cache's own of the name; unshared, one of the material's own.
TEST_F(ModelMaterial, ASwappedTextureTakesTheOldRoleAndTheOldGoesAtTheCommit)
{
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        FModelMaterial& material = *m_cache.createUnshared<FModelMaterial>("plain.mtl");
        FSceneTexture* base = material.textures()[0];
        ASSERT_TRUE(material.setTexture(0, "other.png", shared));
        FSceneTexture* other = material.textures()[0];
        EXPECT_EQ(other == find<FSceneTexture>("other.png"), shared);
        EXPECT_EQ(other->serial() == 0, shared);
        EXPECT_EQ(other->source(), base);

        material.commitTextures();
        EXPECT_EQ(other->role(), TextureRole::k_base);
        std::vector<FSceneResource*> dropped;
        m_cache.commitReplacements(&dropped);
        EXPECT_THAT(dropped, testing::ElementsAre(base));
        EXPECT_EQ(find<FSceneTexture>("base.png"), nullptr);
        m_cache.release(material);
    }
}

TEST_F(ModelMaterial, ASlotPastTheEndGrowsTheSlotsAndTheirTracks)
{
    FModelMaterial& material = *load<FModelMaterial>("plain.mtl");
    EXPECT_TRUE(material.setTexture(3, "other.png", true));
    ASSERT_EQ(material.textures().size(), 4u);
    EXPECT_EQ(material.textures()[2], nullptr);
    EXPECT_EQ(material.textures()[3], find<FSceneTexture>("other.png"));
    EXPECT_EQ(material.uvTracks().size(), 4u);
    EXPECT_EQ(material.textures()[3]->source(), nullptr);

    EXPECT_TRUE(material.setTexture(5, "other.png", false));
    ASSERT_EQ(material.textures().size(), 6u);
    EXPECT_NE(material.textures()[5]->serial(), 0u);
    EXPECT_EQ(material.uvTracks().size(), 6u);

    std::vector<FSceneResource*> dropped;
    m_cache.commitReplacements(&dropped);
    EXPECT_TRUE(dropped.empty());

    EXPECT_TRUE(material.setTexture(2, "mask.png", true));
    EXPECT_EQ(material.roles()[2], static_cast<TextureRole>(5)) << "an empty slot takes the role its texture has";
}

TEST_F(ModelMaterial, TellsWhenEveryTextureIsOnTheDevice)
{
    FModelMaterial& material = *load<FModelMaterial>("plain.mtl");
    EXPECT_FALSE(material.texturesCreated());
    material.createDeviceTextures(m_renderContext);
    EXPECT_TRUE(material.texturesCreated());
    EXPECT_TRUE(material.textures()[1]->isCreated());
    EXPECT_TRUE(FModelMaterial(m_cache).texturesCreated());
    ASSERT_TRUE(material.setTexture(3, "other.png", true));
    material.createDeviceTextures(m_renderContext);
    EXPECT_TRUE(material.texturesCreated()) << "its empty third slot has nothing to make";
}

TEST_F(ModelMaterial, AppliesItsColoursAndEachTextureToTheStageOfItsSlot)
{
    m_file.mixed = true;
    m_file.mixColor1 = {0.1f, 0.2f, 0.3f};
    m_file.mixColor2 = {0.4f, 0.5f, 0.6f};
    m_file.textures[1].coordinates.add(9, {2, 0, 0, 1, 1});
    add("mixed.mtl", m_file);
    FModelMaterial& material = *load<FModelMaterial>("mixed.mtl");
    material.createDeviceTextures(m_renderContext);
    material.apply(m_renderContext);

    const FEffectPool& effect = m_renderContext.m_effect;
    EXPECT_EQ(m_renderContext.m_material.diffuse, material.deviceMaterial().diffuse);
    EXPECT_EQ(effect.getFloat(EffectParameter::k_opacity), 1);
    EXPECT_TRUE(effect.getBool(EffectParameter::k_isMixed));
    EXPECT_EQ(effect.getVector(EffectParameter::k_mixColor1), (FEffectPool::Vector4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(effect.getVector(EffectParameter::k_mixColor2), (FEffectPool::Vector4{0.4f, 0.5f, 0.6f, 0}));

    const platform::Texture* base = material.textures()[0]->deviceTexture();
    const platform::Texture* mask = material.textures()[1]->deviceTexture();
    ASSERT_TRUE(base && mask);
    EXPECT_EQ(m_renderContext.m_samplers[0], base);
    EXPECT_EQ(m_renderContext.m_samplers[1], mask);
    EXPECT_EQ(effect.getTexture(EffectParameter::k_texBase), base);
    EXPECT_EQ(effect.getTexture(EffectParameter::k_texMask), mask);
    EXPECT_TRUE(effect.getBool(EffectParameter::k_hasMaskTex));
    EXPECT_FALSE(effect.getBool(EffectParameter::k_hasOpacTex));
    // Its texture-coordinate tracks play on a controller of its own, as long as the longest of them.
    EXPECT_EQ(m_renderContext.m_uvTrack, &material.uvTracks()[1]);
    EXPECT_EQ(m_renderContext.m_uvController, &material.coordinateController());
    EXPECT_EQ(material.coordinateController().lastFrame, 9);
    EXPECT_TRUE(effect.getBool(EffectParameter::k_uvAnim));
}

TEST_F(ModelMaterial, WithoutTexturesItEmptiesTheFirstStage)
{
    m_file.textures.clear();
    add("bare.mtl", m_file);
    addPng("a.png", Bitmap({1, 1}, k_white));
    FSceneTexture& texture = *load<FSceneTexture>("a.png");
    texture.createTexture(m_renderContext);
    texture.apply(m_renderContext, 0);
    ASSERT_NE(m_renderContext.m_samplers[0], nullptr);

    load<FModelMaterial>("bare.mtl")->apply(m_renderContext);
    EXPECT_EQ(m_renderContext.m_samplers[0], nullptr);
    EXPECT_FALSE(m_renderContext.m_effect.getBool(EffectParameter::k_isMixed));
    EXPECT_EQ(m_renderContext.m_effect.getVector(EffectParameter::k_mixColor1), FEffectPool::Vector4());
}

} // namespace
