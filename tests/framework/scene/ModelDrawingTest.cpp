#include "framework/graphics/FRenderer.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/SceneFiles.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/SceneLightFile.h"

#include <gmock/gmock.h>

namespace {

ModelMaterialFile materialWith(std::uint32_t role)
{
    ModelMaterialFile material;
    material.opacity.add(0, 1);
    material.textures = {{.slot = role, .name = "white.png"}};
    return material;
}

/// One triangle with texture coordinates, drawn with "base.mtl", on a device that draws nothing.
class ModelDrawing : public SceneFiles {
protected:
    ModelDrawing()
    {
        addFile("white.png", encodePng(Bitmap({1, 1}, k_white), PngChannels::k_colorAndAlpha));
        addFile("base.mtl", materialWith(1).write());
        addFile("opacity.mtl", materialWith(6).write());
        addFile("lamp.lit", SceneLightFile{.kind = SceneLightFile::k_directional}.write());
        ModelFile points;
        points.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        points.normals.assign(3, {0, 0, -1});
        points.coordinates = {{0, 0}};
        SceneModelFile rest;
        rest.meshes = {{.pointMap = {0, 1, 2}, .coordinateMap = {0, 0, 0}, .indices = {0, 1, 2}, .triangleCount = 1}};
        rest.materials = {"base.mtl"};
        addFile("one.mdl", modelBytes(points, rest));

        m_model = &load<FSceneModel>("one.mdl");
        m_context.m_device = m_device.get();
        m_context.m_effect.load(*m_device);
        m_renderer.setContext3D(&m_context);
        m_model->setRenderClass(0);
    }
    ~ModelDrawing() override { m_cache.release(*m_model); }

    FEffectPool& effect() { return m_context.m_effect; }
    const FMesh& mesh() const { return *m_model->meshes().at(0); }

    std::unique_ptr<platform::DrawingDevice> m_device = platform::makeBlindDevice();
    FRenderContext3D m_context;
    FRenderer m_renderer;
    FSceneModel* m_model = nullptr;
};

} // namespace

TEST(MeshTechnique, FollowsTheRenderClassAndTheTextureMode)
{
    using T = EffectTechnique;
    struct Case {
        std::int32_t renderClass;
        std::uint32_t textureMode;
        std::optional<T> technique;
    };
    const Case cases[] = {
        {0, 0, T::k_stageUnTextured},
        {0, 1, T::k_stageDiffTexture},
        {0, 2, T::k_stageOpacTexture},
        {0, 3, T::k_stageTwoTexture},
        {0, 4, T::k_stageMixTextures},
        {0, 10, T::k_stageMixTextures},
        {3, 1, T::k_avatarTextured},
        {4, 1, T::k_avatarTexturedRWS},
        {7, 2, T::k_avatarTexturedOpacRWS},
        {4, 10, T::k_avatarTexturedRWSMix},
        {3, 2, std::nullopt},
        {1, 1, std::nullopt},
        {4, 3, std::nullopt},
        {0, 11, std::nullopt},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FMesh::techniqueFor(each.renderClass, each.textureMode), each.technique)
            << each.renderClass << ", " << each.textureMode;
}

TEST_F(ModelDrawing, TakesItsLayoutFromTheMaterialAndAgainOnceItChanges)
{
    ASSERT_TRUE(m_model->isReady());
    m_renderer.prepareSceneObject(*m_model);
    EXPECT_EQ(mesh().layout(), (FMesh::Layout{1, 1}));
    EXPECT_EQ(m_model->flags() & (FSceneObject::k_busy | FSceneObject::k_prepared), FSceneObject::k_prepared);

    m_model->setMaterial(0, "opacity.mtl", true);
    m_cache.commitReplacements();
    m_model->commit();
    ASSERT_TRUE(m_model->flags() & FSceneObject::k_materialsChanged);
    m_renderer.drawSceneObject(*m_model);
    EXPECT_EQ(mesh().layout(), (FMesh::Layout{2, 1}));
    EXPECT_EQ(m_model->flags() & (FSceneObject::k_busy | FSceneObject::k_materialsChanged), 0u);
    EXPECT_EQ(effect().technique(), effect().handle(EffectTechnique::k_stageOpacTexture));
    EXPECT_FALSE(effect().getBool(EffectParameter::k_hasOpacTex)) << "a draw leaves the switches off";
}

TEST_F(ModelDrawing, DrawsInTheViewsSpaceWithTheLightOfItsModelOrNone)
{
    FMatrix4 view;
    view.setTranslation({0, 0, 10});
    m_context.m_view = view;
    FMatrix4 projection;
    projection.m[10] = 2;
    projection.m[11] = 1;
    projection.m[14] = 5;
    projection.m[15] = 0;
    m_context.m_projection = projection;
    FMatrix4 world;
    world.setTranslation({1, 2, 3});
    m_model->setWorld(world);
    m_renderer.prepareSceneObject(*m_model);

    m_renderer.drawSceneObject(*m_model);
    EXPECT_EQ(m_context.m_light, nullptr);
    EXPECT_EQ(effect().getFloat(EffectParameter::k_lightNum), 0);
    EXPECT_EQ(effect().getFloat(EffectParameter::k_texMove), 0.5f);
    EXPECT_THAT(effect().getVector(EffectParameter::k_cameraPosition), testing::ElementsAre(0, 0, 0, 1));
    // The view and the projection combine as affine matrices: the projection's translation is carried, its last
    // column is not.
    EXPECT_EQ(effect().getMatrix(EffectParameter::k_viewProj),
              (FMatrix4{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 5, 1}}));
    EXPECT_EQ(effect().getMatrix(EffectParameter::k_world).translation(), (FVector3{1, 2, 13}));
    EXPECT_EQ(effect().getMatrix(EffectParameter::k_view), FMatrix4());
    EXPECT_EQ(m_context.m_view, view);

    m_model->setLight(m_cache.getOrCreate<FLight>("lamp.lit"));
    m_renderer.drawSceneObject(*m_model);
    EXPECT_EQ(m_context.m_light, m_model->light());
    EXPECT_EQ(effect().getFloat(EffectParameter::k_lightNum), 1);
    EXPECT_TRUE(m_context.m_light0Enabled);
}

// Before each mesh the textures of the one drawn before it are let go of: a mesh whose material has none leaves no
// texture to the effect, which would otherwise still bind one that its owner may since have deleted.
TEST_F(ModelDrawing, HandsTheEffectNoTextureOfTheMeshDrawnBeforeIt)
{
    ModelMaterialFile plain;
    plain.opacity.add(0, 1);
    addFile("plain.mtl", plain.write());
    FSceneModel& untextured = *m_cache.createUnshared<FSceneModel>("one.mdl");
    untextured.setRenderClass(0);
    untextured.setMaterial(0, "plain.mtl", true);
    m_cache.commitReplacements();
    untextured.commit();
    m_renderer.prepareSceneObject(*m_model);
    m_renderer.prepareSceneObject(untextured);
    m_renderer.drawSceneObject(untextured);

    for (int frame = 0; frame < 2; ++frame) {
        m_renderer.drawSceneObject(*m_model);
        ASSERT_NE(effect().getTexture(EffectParameter::k_texBase), nullptr);
        m_renderer.drawSceneObject(untextured);
        EXPECT_EQ(effect().getTexture(EffectParameter::k_texBase), nullptr) << frame;
    }
    m_cache.release(untextured);
}

// Each value of the scene's descriptor, and each colour of the material, in its place in the effect's parameters (a
// model's light brings a descriptor of its own).
TEST_F(ModelDrawing, HandsTheEffectTheScenesDescriptorAndTheMaterialsColours)
{
    ModelMaterialFile coloured = materialWith(1);
    coloured.diffuse = {0.5f, 0.25f, 0.125f};
    coloured.ambient = {0.4f, 0.5f, 0.6f};
    coloured.specular = {0.7f, 0.8f, 0.9f};
    addFile("coloured.mtl", coloured.write());
    m_model->setMaterial(0, "coloured.mtl", true);
    m_cache.commitReplacements();
    m_model->commit();
    FMaterialDescriptor descriptor;
    descriptor.specular = true;
    descriptor.blackDiffuse = true;
    descriptor.rim = false;
    descriptor.rimColor = {0.3f, 0.2f, 0.1f};
    descriptor.lightMulti = 2;
    descriptor.specPower = 3;
    descriptor.specStrength = 7;
    descriptor.top = 8;
    descriptor.bottom = 9;
    descriptor.drop = 10;
    descriptor.rimPower = 11;
    descriptor.rimGloss = 12;
    descriptor.rimMA = 13;
    descriptor.rimMPower = 14;
    descriptor.alpha = 4;
    descriptor.beta = 5;
    descriptor.sigma = 6;
    m_context.m_defaultMaterial = &descriptor;
    m_renderer.prepareSceneObject(*m_model);
    m_renderer.drawSceneObject(*m_model);

    using testing::ElementsAre;
    using testing::FloatEq;
    EXPECT_EQ(effect().getFloat(EffectParameter::k_specular), 1);
    EXPECT_EQ(effect().getFloat(EffectParameter::k_difBlack), 1);
    EXPECT_EQ(effect().getFloat(EffectParameter::k_rim), 0);
    EXPECT_THAT(effect().getVector(EffectParameter::k_rimColor),
                ElementsAre(FloatEq(0.3f), FloatEq(0.2f), FloatEq(0.1f), 0));
    EXPECT_THAT(effect().getVector(EffectParameter::k_specPowerMultiplier), ElementsAre(2, 3, 0, 0));
    EXPECT_THAT(effect().getVector(EffectParameter::k_topBottomDrop), ElementsAre(7, 8, 9, 10));
    EXPECT_THAT(effect().getVector(EffectParameter::k_rimPowerGlossMaMPower), ElementsAre(11, 12, 13, 14));
    EXPECT_THAT(effect().getVector(EffectParameter::k_alphaBetaSigma), ElementsAre(4, 5, 6, 0));
    const auto colour = [&](EffectParameter parameter) {
        const FEffectPool::Vector4 value = effect().getVector(parameter);
        return std::vector<float>{value[0], value[1], value[2]};
    };
    EXPECT_THAT(colour(EffectParameter::k_materialDiffuse), ElementsAre(0.5f, 0.25f, 0.125f));
    EXPECT_THAT(colour(EffectParameter::k_materialAmbient), ElementsAre(FloatEq(0.4f), FloatEq(0.5f), FloatEq(0.6f)));
    EXPECT_THAT(colour(EffectParameter::k_materialSpecular), ElementsAre(FloatEq(0.7f), FloatEq(0.8f), FloatEq(0.9f)));
}
