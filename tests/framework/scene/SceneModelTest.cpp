#include "framework/core/Hash.h"
#include "framework/files/ByteWriter.h"
#include "framework/graphics/FRenderer.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSkinAnimation.h"
#include "framework/scene/FVertexColorAnimation.h"
#include "framework/scene/SceneFiles.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/TextureAnimFile.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Four points, three colours, two texture coordinates; the first point on bone 0.
ModelFile pool()
{
    ModelFile file;
    file.positions = {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 4, 8}};
    file.normals = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    file.colors = {0xFF102030, 0xFF405060, 0xFF708090};
    file.coordinates = {{0, 0}, {1, 1}};
    return file;
}

FMatrix4 translation(FVector3 by)
{
    FMatrix4 matrix;
    matrix.setTranslation(by);
    return matrix;
}

/// A strip over all four points, and a list of one triangle with colours for two of its three vertices.
SceneModelFile twoMeshes()
{
    SceneModelFile file;
    file.world = translation({10, 0, 0});
    file.meshes = {{.kept = 7, .pointMap = {0, 1, 2, 3}, .indices = {0, 1, 2, 3}, .strip = true},
                   {.pointMap = {3, 2, 1},
                    .colorMap = {2, 0},
                    .coordinateMap = {1, 0, 1},
                    .indices = {0, 1, 2},
                    .triangleCount = 1}};
    file.materials = {"first.mat", "second.mat", "spare.mat"};
    return file;
}

class SceneModel : public SceneFiles {
protected:
    FSceneModel& loadModel(const std::string& name, const SceneModelFile& file = twoMeshes(),
                           const ModelFile& points = pool())
    {
        addFile(name, modelBytes(points, file));
        return load<FSceneModel>(name);
    }
    /// A model whose node animation takes it from the origin one unit a frame along z, over eleven frames.
    FSceneModel& loadSlidingModel(const std::string& name)
    {
        ModelAnimationFile slide;
        slide.position.add(0, {0, 0, 0});
        slide.position.add(10, {0, 0, 10});
        addFile("slide.anm", slide.write());
        FSceneModel& model = loadModel(name);
        model.setNodeAnimation(m_cache.getOrCreate<FNodeAnimation>("slide.anm"));
        model.nodeController().setFrameCount(11);
        return model;
    }
    /// Over 10 frames, the colour of slot 0 rises onto vertex 1 of mesh 1.
    FVertexColorAnimation& loadRisingGlow()
    {
        FByteTrack rising{.colorKeys = {{.slot = 0, .color = {0xAA, 0xBB, 0xCC}}}};
        rising.weights.add(0, 0);
        rising.weights.add(10, 255);
        addFile("rise.vca", VertexColorAnimationFile{.slotSources = {0},
                                                     .channels = {rising},
                                                     .meshes = {{}, {.hasSlots = true, .runs = {{.slots = {{1}}}}}}}
                                .write());
        return *m_cache.getOrCreate<FVertexColorAnimation>("rise.vca");
    }

    /// As the scene renderer does it once a frame.
    void render(std::initializer_list<FSceneModel*> models, std::int32_t elapsedMs = 40)
    {
        m_context.m_elapsedMs = elapsedMs;
        for (FSceneModel* model : models)
            model->clearSeenThisFrame();
        for (FSceneModel* model : models)
            model->update(m_context);
    }

    FRenderContext3D m_context;
};

TEST_F(SceneModel, TakesItsMeshesFromTheSkinThroughTheirMaps)
{
    SceneModelFile file = twoMeshes();
    file.inFront = true;
    file.meshes[1].coordinateMap.pop_back();
    FSceneModel& model = loadModel("stage.smd", file);

    EXPECT_EQ(model.loadState(), LoadState::k_ready);
    EXPECT_FALSE(model.isReady()) << "nothing has given it a render class";
    model.setRenderClass(0);
    EXPECT_TRUE(model.isReady());
    EXPECT_EQ(model.flags(), FSceneModel::k_inFront);
    EXPECT_EQ(model.centre(), (FVector3{1, 2, 2}));
    EXPECT_EQ(model.position(), (FVector3{11, 2, 2}));
    ASSERT_EQ(model.materials().size(), 3u) << "a spare material is no fault";
    EXPECT_EQ(model.materials()[1]->nameHash(), hashName("second.mat"));
    EXPECT_NE(model.materials()[1]->serial(), 0u) << "each model has materials of its own";

    ASSERT_EQ(model.meshes().size(), 2u);
    const FMesh& strip = *model.meshes()[0];
    EXPECT_EQ(strip.keptValue(), 7u);
    EXPECT_EQ(strip.triangleCount(), 2u);
    EXPECT_THAT(strip.triangleList(), ElementsAre(0, 1, 2, 2, 1, 3)) << "every second triangle is turned back";
    EXPECT_FALSE(strip.hasColors());
    EXPECT_THAT(strip.coordinates(), IsEmpty());

    const FMesh& list = *model.meshes()[1];
    EXPECT_EQ(list.triangleCount(), 1u);
    EXPECT_THAT(list.positions(), ElementsAre(FVector3{0, 4, 8}, FVector3{2, 4, 0}, FVector3{2, 0, 0}));
    EXPECT_THAT(list.normals(), ElementsAre(FVector3{0, 0, -1}, FVector3{1, 0, 0}, FVector3{0, 1, 0}));
    EXPECT_THAT(list.colors(), ElementsAre(0xFF708090u, 0xFF102030u, 0xFFFFFFFFu)) << "past the map, white";
    EXPECT_THAT(list.coordinates(), ElementsAre(FPointF{1, 1}, FPointF{0, 0}, FPointF{0, 0})) << "past the map, none";
}

TEST_F(SceneModel, AStripOfTenIndicesDrawsEightTriangles)
{
    SceneModelFile file = twoMeshes();
    file.meshes[0].indices = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
    file.meshes[0].triangleCount = 99; // A strip ignores it.
    const FMesh& strip = *loadModel("long.smd", file).meshes()[0];
    EXPECT_EQ(strip.triangleCount(), 8u);
    EXPECT_EQ(strip.triangleList().size(), 24u);

    // A list draws the triangles that it says it has, not as many as its indices would make.
    file.meshes[0].strip = false;
    file.meshes[0].triangleCount = 2;
    const FMesh& list = *loadModel("short.smd", file).meshes()[0];
    EXPECT_EQ(list.triangleCount(), 2u);
    EXPECT_THAT(list.triangleList(), ElementsAre(0, 1, 2, 3, 0, 1));

    // Two indices are a strip of no triangle.
    SceneModelFile pair = twoMeshes();
    pair.meshes[0].indices = {0, 1};
    const FSceneModel& twoIndices = loadModel("pair.smd", pair);
    ASSERT_EQ(twoIndices.loadState(), LoadState::k_ready);
    EXPECT_EQ(twoIndices.meshes()[0]->triangleCount(), 0u);
    EXPECT_THAT(twoIndices.meshes()[0]->triangleList(), IsEmpty());
}

TEST_F(SceneModel, FailsAFileThatIsCutShortOrNamesWhatIsNotThere)
{
    const std::vector<std::pair<const char*, std::function<void(SceneModelFile&)>>> damages{
        {"fewer materials than meshes", [](SceneModelFile& file) { file.materials.resize(1); }},
        {"a point past the pool", [](SceneModelFile& file) { file.meshes[0].pointMap[3] = 4; }},
        {"a colour past the pool", [](SceneModelFile& file) { file.meshes[1].colorMap[0] = 3; }},
        {"texture coordinates past the pool", [](SceneModelFile& file) { file.meshes[1].coordinateMap[2] = 2; }},
        {"more colours than vertices",
         [](SceneModelFile& file) {
             file.meshes[1].colorMap = {0, 0, 0, 0};
         }},
        {"an index past the vertices", [](SceneModelFile& file) { file.meshes[0].indices[1] = 4; }},
        {"more triangles than the list holds", [](SceneModelFile& file) { file.meshes[1].triangleCount = 2; }},
        {"a strip of one index", [](SceneModelFile& file) { file.meshes[0].indices = {0}; }},
        {"a strip of no index", [](SceneModelFile& file) { file.meshes[0].indices.clear(); }},
    };
    std::vector<Bytes> files = damagedCopies(modelBytes(pool(), twoMeshes()));
    for (const auto& [what, damage] : damages) {
        SceneModelFile file = twoMeshes();
        damage(file);
        files.push_back(modelBytes(pool(), file));
    }

    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name = "damaged" + std::to_string(i);
        addFile(name, files[i]);
        const FSceneModel& damaged = load<FSceneModel>(name);
        EXPECT_EQ(damaged.loadState(), LoadState::k_failed) << name;
        EXPECT_THAT(damaged.meshes(), IsEmpty()) << name;
        EXPECT_THAT(damaged.materials(), IsEmpty()) << name;
        EXPECT_THAT(damaged.skin().positions(), IsEmpty()) << name;
    }
    EXPECT_EQ(load<FSceneModel>("missing.smd").loadState(), LoadState::k_failed);
}

TEST_F(SceneModel, WithoutPointsStandsWhereItsWorldMatrixPutsIt)
{
    ModelFile empty;
    SceneModelFile file;
    file.world = translation({1, 2, 3});
    const FSceneModel& model = loadModel("empty.smd", file, empty);
    EXPECT_EQ(model.loadState(), LoadState::k_ready);
    EXPECT_EQ(model.position(), (FVector3{1, 2, 3}));
}

TEST_F(SceneModel, ChoosesTheLayoutOfItsTexturesFromTheMaterialsSwitches)
{
    using Switches = FMesh::TextureSwitches;
    const std::vector<std::pair<Switches, FMesh::Layout>> cases{
        {{}, {0, 0}},
        {{.base = true}, {1, 1}},
        {{.opacity = true}, {2, 1}},
        {{.base = true, .opacity = true}, {3, 2}},
        {{.base = true, .opacity = true, .warp = true}, {3, 3}},
        {{.base = true, .secondBase = true, .mask = true}, {1, 1}},
        {{.mixed = true}, {0, 0}},
        {{.base = true, .mixed = true}, {4, 1}},
        {{.secondBase = true, .mixed = true}, {5, 1}},
        {{.opacity = true, .mixed = true}, {6, 1}},
        {{.base = true, .secondBase = true, .mixed = true}, {7, 2}},
        {{.base = true, .opacity = true, .mixed = true}, {8, 2}},
        {{.secondBase = true, .opacity = true, .mixed = true}, {9, 2}},
        {{.base = true, .secondBase = true, .opacity = true, .warp = true, .mixed = true}, {10, 4}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(FMesh::layoutFor(cases[i].first), cases[i].second) << "case " << i;
}

TEST_F(SceneModel, CopiesTheModelThatItIsLinkedToOnceTheCacheHasIt)
{
    SceneModelFile file = twoMeshes();
    file.linkHash = hashName("leader.smd");
    FSceneModel& follower = loadModel("follower.smd", file);
    render({&follower});
    EXPECT_EQ(follower.world(), translation({10, 0, 0})) << "the leader is not there yet";

    SceneModelFile leaderFile = twoMeshes();
    leaderFile.world = translation({0, 5, 0});
    FSceneModel& leader = loadModel("leader.smd", leaderFile);
    render({&follower});
    EXPECT_EQ(follower.linkedModel(), &leader);
    EXPECT_EQ(follower.world(), translation({0, 5, 0}));

    m_cache.release(leader);
    EXPECT_EQ(follower.linkedModel(), nullptr) << "a model that goes cuts the links to it";
    render({&follower});
    EXPECT_EQ(follower.world(), translation({0, 5, 0}));
}

TEST_F(SceneModel, ALinkToItselfOrARingIsUpdatedOnceAFrame)
{
    SceneModelFile self = twoMeshes();
    self.linkHash = hashName("self.smd");
    FSceneModel& loner = loadModel("self.smd", self);
    render({&loner});
    EXPECT_EQ(loner.linkedModel(), &loner);
    EXPECT_EQ(loner.world(), translation({10, 0, 0}));

    SceneModelFile east = twoMeshes();
    east.linkHash = hashName("west.smd");
    SceneModelFile west = twoMeshes();
    west.linkHash = hashName("east.smd");
    west.world = translation({-3, 0, 0});
    FSceneModel& eastModel = loadModel("east.smd", east);
    FSceneModel& westModel = loadModel("west.smd", west);
    render({&eastModel, &westModel});
    render({&eastModel, &westModel});
    EXPECT_EQ(eastModel.linkedModel(), &westModel);
    EXPECT_EQ(westModel.linkedModel(), &eastModel);
    EXPECT_TRUE(eastModel.isSeenThisFrame() && westModel.isSeenThisFrame());
    m_cache.release(eastModel);
    EXPECT_EQ(westModel.linkedModel(), nullptr);
}

TEST_F(SceneModel, HangsOnABoneOfTheModelItIsLinkedTo)
{
    SkeletonFile bones{.bones = {{hashName("hip"), {}, 255}, {hashName("hand"), {}, 0}}};
    addFile("body.skl", bones.write());
    FSceneModel& body = loadModel("body.smd");
    body.setSkeleton(m_cache.getOrCreate<FSkeleton>("body.skl"));
    body.skeleton()->bones()[0].position = {0, 1, 0};
    body.skeleton()->bones()[1].position = {0, 1, 0};

    SceneModelFile held = twoMeshes();
    held.boneHash = hashName("hand");
    FSceneModel& hat = loadModel("hat.smd", held);
    render({&hat});
    EXPECT_EQ(hat.world(), translation({10, 0, 0})) << "without a link it waits";

    held.linkHash = hashName("body.smd");
    FSceneModel& cup = loadModel("cup.smd", held);
    // The scene updates the body too, which poses its skeleton; the cup finds it only after that step.
    render({&body, &cup});
    EXPECT_EQ(cup.world(), translation({10, 2, 0})) << "the hand's place, then the body's world";

    // With a skeleton of its own and nothing else to place it, it stays on the bone, frame after frame.
    held.linkHash = 0;
    FSceneModel& ring = loadModel("ring.smd", held);
    ring.setSkeleton(m_cache.getOrCreate<FSkeleton>("body.skl"));
    for (int frame = 0; frame < 2; ++frame) {
        render({&ring});
        EXPECT_EQ(ring.world(), translation({10, 2, 0})) << frame;
    }
}

// The bone carries it from the pose it was made in, where the bone stood 2 below, to the bone's place now.
TEST_F(SceneModel, IsCarriedByTheSkinningMatrixOfItsBone)
{
    SkeletonFile bones{.bones = {{hashName("hand"), translation({0, -2, 0}), 255}}};
    addFile("arm.skl", bones.write());
    SceneModelFile held = twoMeshes();
    held.world = FMatrix4();
    held.boneHash = hashName("hand");
    FSceneModel& glove = loadModel("glove.smd", held);
    glove.setSkeleton(m_cache.getOrCreate<FSkeleton>("arm.skl"));
    glove.skeleton()->bones()[0].position = {0, 2, 0};
    glove.skeleton()->updatePose();
    render({&glove});
    EXPECT_EQ(glove.world(), FMatrix4());

    // The bone's matrix comes first: turned half about z, the bone swings the model round it from 2 below to 2 above,
    // and the model's own placement then carries it 10 to the right, without swinging round with the bone.
    held.world = translation({10, 0, 0});
    FSceneModel& mitt = loadModel("mitt.smd", held);
    mitt.setSkeleton(m_cache.getOrCreate<FSkeleton>("arm.skl"));
    mitt.skeleton()->bones()[0].rotation = {0, 0, 1, 0};
    mitt.skeleton()->updatePose();
    render({&mitt});
    const FVector3 place = mitt.world().translation();
    EXPECT_NEAR(place.x, 10, 1e-5);
    EXPECT_NEAR(place.y, 4, 1e-5);
    EXPECT_NEAR(mitt.world().m[0], -1, 1e-6) << "turned";
}

TEST_F(SceneModel, MovesItsMeshesWithTheDeformedSkin)
{
    ModelFile points = pool();
    points.skin = {{.position = 1, .boneCount = 1, .bones = {0}}};
    SkeletonFile bones{.bones = {{hashName("root"), {}, 255}}};
    addFile("rig.skl", bones.write());
    FSceneModel& model = loadModel("skinned.smd", twoMeshes(), points);
    model.setSkeleton(m_cache.getOrCreate<FSkeleton>("rig.skl"));
    model.skeleton()->bones()[0].position = {0, 0, 5};

    const FMesh& list = *model.meshes()[1];
    const std::uint64_t revision = list.revision();
    render({&model});
    EXPECT_EQ(m_context.m_currentSkin, &model.skin());
    EXPECT_EQ(m_context.m_currentWorld, &model.world());
    EXPECT_THAT(list.positions(), ElementsAre(FVector3{0, 4, 8}, FVector3{2, 4, 0}, FVector3{2, 0, 5}));
    EXPECT_GT(list.revision(), revision);

    // Half a turn about z turns the skinned point's normal round with it.
    model.skeleton()->bones()[0].rotation = {0, 0, 1, 0};
    render({&model});
    const FVector3 normal = list.normals()[2];
    EXPECT_NEAR(normal.x, 0, 1e-6);
    EXPECT_NEAR(normal.y, -1, 1e-6);
    EXPECT_NEAR(normal.z, 0, 1e-6);
}

TEST_F(SceneModel, TakesItsPlaceFromItsNodeAnimation)
{
    FSceneModel& model = loadSlidingModel("slider.smd");
    model.skinController().setFrameCount(11);

    render({&model}, 101); // Three whole frames.
    EXPECT_EQ(model.world(), translation({0, 0, 3}));
    EXPECT_EQ(model.skinController().time, 0) << "without a skin animation controller A stands still";

    FPlayController shared;
    shared.frame = 5;
    model.setSharedController(&shared);
    render({&model}, 100);
    EXPECT_EQ(model.world(), translation({0, 0, 5}));
    EXPECT_EQ(shared.time, 0) << "a shared controller is stepped by its owner";
    EXPECT_EQ(model.nodeController().frame, 3);
}

// Once it knows the model that it is linked to, a model has that one updated before it copies its place: it stands
// where that one stands in this frame, even when that one comes after it in the scene.
TEST_F(SceneModel, StandsWhereItsLinkedModelIsInTheSameFrame)
{
    FSceneModel& leader = loadSlidingModel("leader.smd");
    SceneModelFile file = twoMeshes();
    file.linkHash = hashName("leader.smd");
    FSceneModel& follower = loadModel("follower.smd", file);

    render({&follower, &leader}, 101);
    EXPECT_EQ(follower.world(), translation({10, 0, 0})) << "found after the leader's update, so as it was";
    EXPECT_EQ(leader.world(), translation({0, 0, 3}));
    render({&follower, &leader}, 101);
    EXPECT_EQ(leader.world(), translation({0, 0, 6}));
    EXPECT_EQ(follower.world(), leader.world());
    EXPECT_EQ(leader.nodeController().frame, 6) << "stepped once in the frame";
}

// A model that only the models linked to it reach, outside the scene's list, is still updated once in every frame:
// the one that follows it goes on moving with it.
TEST_F(SceneModel, ALinkedModelOutsideTheSceneMovesOnOnceAFrame)
{
    FSceneModel& leader = loadSlidingModel("leader.smd");
    SceneModelFile file = twoMeshes();
    file.linkHash = hashName("leader.smd");
    FSceneModel& follower = loadModel("follower.smd", file);

    std::vector<FVector3> places;
    for (int frame = 0; frame < 4; ++frame) {
        render({&follower}, 101);
        places.push_back(follower.world().translation());
    }
    EXPECT_THAT(places, ElementsAre(FVector3{10, 0, 0}, FVector3{0, 0, 3}, FVector3{0, 0, 6}, FVector3{0, 0, 9}))
        << "found in the first frame, and updated from the next";
    EXPECT_EQ(leader.nodeController().frame, 9);
}

TEST_F(SceneModel, ShowsTheFramesOfItsMaterialsFlipBooks)
{
    TextureAnimFile flip{.textures = {"a.png", "b.png"}, .frameCount = 4};
    flip.names.add(0, "a.png");
    flip.names.add(2, "b.png");
    addFile("flip.tan", flip.write());
    addFile("first.mat",
            ModelMaterialFile{.animations = {{.slot = 1, .name = "flip.tan", .coordinates = {{}, {}}}}}.write());
    FSceneModel& model = loadModel("sign.smd");
    FModelMaterial& material = *model.materials()[0];
    ASSERT_EQ(material.textureAnimations().size(), 1u);

    const auto shown = [&] {
        model.commit();
        return material.textures().empty() || !material.textures()[0] ? 0 : material.textures()[0]->nameHash();
    };
    render({&model}, 34);
    EXPECT_EQ(shown(), hashName("a.png"));
    render({&model}, 34);
    EXPECT_EQ(shown(), hashName("b.png"));
    EXPECT_EQ(material.textures()[0]->serial(), 0u) << "a flip book's textures are shared";
    material.setFrameSelector(1);
    render({&model}, 34);
    EXPECT_EQ(shown(), hashName("a.png")) << "the selector's frame, whatever the controller's";
}

// Its materials and its animations go with it, when nothing else holds them.
TEST_F(SceneModel, GivesBackWhatItHoldsAsItGoes)
{
    FSceneModel& model = loadSlidingModel("held.smd");
    model.setSkinAnimation(m_cache.getOrCreate<FSkinAnimation>("bend.ska"));
    model.setSkeleton(m_cache.getOrCreate<FSkeleton>("bones.skl"));
    model.setLight(m_cache.getOrCreate<FLight>("lamp.lit"));
    const ResourceKey material = model.materials()[0]->key();
    m_cache.release(model);
    EXPECT_EQ(m_cache.find<FSceneModel>(ResourceKey::of(hashName("held.smd"))), nullptr);
    EXPECT_EQ(m_cache.find<FModelMaterial>(material), nullptr);
    EXPECT_EQ(m_cache.find<FNodeAnimation>(ResourceKey::of(hashName("slide.anm"))), nullptr);
    EXPECT_EQ(m_cache.find<FSkinAnimation>(ResourceKey::of(hashName("bend.ska"))), nullptr);
    EXPECT_EQ(m_cache.find<FSkeleton>(ResourceKey::of(hashName("bones.skl"))), nullptr);
    EXPECT_EQ(m_cache.find<FLight>(ResourceKey::of(hashName("lamp.lit"))), nullptr);
}

TEST_F(SceneModel, SwapsAMaterialOnlyForAnotherName)
{
    FSceneModel& model = loadModel("swap.smd");
    FModelMaterial* first = model.materials()[0];
    const ResourceKey firstKey = first->key();
    model.setMaterial(0, "first.mat", true);
    model.setMaterial(0, "", true);
    model.setMaterial(7, "other.mat", true);
    model.commit();
    EXPECT_EQ(model.materials()[0], first);
    EXPECT_EQ(model.flags() & FSceneModel::k_materialsChanged, 0u) << "nothing was queued";

    model.setMaterial(0, "other.mat", true);
    EXPECT_EQ(model.materials()[0]->nameHash(), hashName("other.mat"));
    EXPECT_EQ(model.materials()[0]->serial(), 0u) << "asked for shared";
    model.commit();
    EXPECT_NE(model.flags() & FSceneModel::k_materialsChanged, 0u);
    m_cache.commitReplacements();
    EXPECT_EQ(m_cache.find<FModelMaterial>(firstKey), nullptr) << "the old one went at the cache's commit";
}

TEST_F(SceneModel, PaintsTheAnimationsColoursIntoItsMeshes)
{
    using File = VertexColorAnimationFile;
    FByteTrack full{.colorKeys = {{.slot = 0, .color = {0xAA, 0xBB, 0xCC}}}};
    full.weights.add(0, 255);
    // Mesh 1 paints its vertex 1, and vertex 9, which it lacks, with slot 0, and its vertex 2 with the one keyed
    // vertex; mesh 0 has no colours to paint.
    File file{.slotSources = {0},
              .channels = {full},
              .meshes = {{.hasSlots = true, .runs = {{.slots = {{0}}}}, .keyedVertices = {{}}},
                         {.hasSlots = true, .runs = {{.slots = {{1, 9}}}}, .keyedVertices = {{2}}}},
              .keyedVertexCount = 1,
              .keyFrames = {0},
              .keyedColors = {{File::Rgb{0, 0, 0x10}}}};
    addFile("glow.vca", file.write());
    FVertexColorAnimation& glow = *m_cache.getOrCreate<FVertexColorAnimation>("glow.vca");

    FSceneModel& model = loadModel("lit.smd");
    model.setColorAnimation(&glow);
    render({&model});
    EXPECT_THAT(model.meshes()[1]->colors(), ElementsAre(0xFF708090u, 0xAABBCCu, 0x000010u));
    EXPECT_THAT(model.meshes()[0]->colors(), IsEmpty());

    model.refreshVertexColours();
    EXPECT_THAT(model.meshes()[1]->colors(), ElementsAre(0xFF708090u, 0xFF102030u, 0xFFFFFFFFu));
    FColorAnimationSlots::Buffers buffers{{}, {0x010101, 0x010101, 0x010101}};
    model.updateVertexColours(glow, &buffers);
    EXPECT_THAT(buffers[1], ElementsAre(0x010101u, 0xABBCCDu, 0x010111u)) << "added, not written";

    // Written by hand, the colours reach the device when the stream is let go; a mesh without colours holds none.
    FMesh& lit = *model.meshes()[1];
    EXPECT_FALSE(model.meshes()[0]->lockColours());
    const std::uint64_t revision = lit.revision();
    ASSERT_TRUE(lit.lockColours());
    lit.applyColourRuns(1, glow);
    EXPECT_THAT(lit.colors(), ElementsAre(0xFF708090u, 0xAABBCCu, 0xFFFFFFFFu));
    EXPECT_EQ(lit.revision(), revision);
    lit.unlockColours();
    EXPECT_GT(lit.revision(), revision);

    // Halfway through a fade in, each mesh's base colours with half of the animation's added, into its own mesh.
    ASSERT_NE(model.colorSlots().start(glow, FColorAnimationSlots::Fade::k_in, 100), nullptr);
    render({&model}, 50);
    EXPECT_THAT(model.meshes()[1]->colors(), ElementsAre(0xFF708090u, 0x657D96u, 0xFFFFFFu));
    EXPECT_THAT(model.meshes()[0]->colors(), IsEmpty());
    m_cache.release(glow);
}

// Prepared without a shared controller, a model takes its first colours at the frame of its own controller.
TEST_F(SceneModel, PaintsItsFirstColoursAtItsOwnControllersFrame)
{
    FVertexColorAnimation& rise = loadRisingGlow();
    FSceneModel& model = loadModel("dawn.smd");
    model.setColorAnimation(&rise);
    model.nodeController().setFrameCount(11);
    model.nodeController().frame = 10;

    FRenderer renderer;
    renderer.setContext3D(&m_context);
    renderer.prepareSceneObject(model);
    EXPECT_THAT(model.meshes()[1]->colors(), ElementsAre(0xFF708090u, 0xAABBCCu, 0xFFFFFFFFu));
    EXPECT_TRUE(model.flags() & FSceneObject::k_prepared);
    m_cache.release(rise);
}

// Its colour animation plays on controller B, which the frame's time steps only while no colour slot runs.
TEST_F(SceneModel, StepsItsColourAnimationsControllerOnlyWhileNoSlotRuns)
{
    FVertexColorAnimation& rise = loadRisingGlow();
    FSceneModel& model = loadModel("dawn.smd");
    model.setColorAnimation(&rise);
    model.nodeController().setFrameCount(11);
    render({&model}, 101);
    EXPECT_EQ(model.nodeController().frame, 3);

    ASSERT_NE(model.colorSlots().start(rise, FColorAnimationSlots::Fade::k_in, 1000), nullptr);
    render({&model}, 101);
    EXPECT_EQ(model.nodeController().frame, 3) << "the slot's own controller plays it";
    m_cache.release(rise);
}

} // namespace

// The file written field by field from its layout, not through the writer the other tests use: a skin of two points
// and no bone groups, a world that moves by (7, 8, 9), a list of one triangle, one material, a bone and a link, drawn
// in front.
TEST_F(SceneModel, ReadsEachFieldOfItsFileInItsPlace)
{
    LittleEndianWriter writer;
    for (const std::uint32_t count : {2u, 0u, 0u, 0u})
        writer.writeInt32(count);
    for (const float value : {1.0f, 2.0f, 3.0f, 3.0f, 4.0f, 11.0f})
        writer.writeFloat(value);
    for (const std::uint32_t count : {0u, 0u, 0u})
        writer.writeInt32(count);
    for (const float value :
         {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 7.0f, 8.0f, 9.0f, 1.0f})
        writer.writeFloat(value);
    for (const std::uint32_t word : {1u, 1u, 0xABCu, 0xDEFu})
        writer.writeInt32(word);
    // Kept, three vertices, no colours or texture coordinates, three indices, one triangle, not a strip.
    for (const std::uint32_t word : {5u, 3u, 0u, 0u, 3u, 1u, 0u})
        writer.writeInt32(word);
    for (const std::uint16_t index : {1, 0, 1, 0, 2, 1})
        writer.writeInt16(index);
    writer.writeCString("red.mat");
    const Bytes withoutFlag = writer.take();

    for (const std::uint32_t inFront : {0u, 5u}) {
        SCOPED_TRACE(inFront);
        Bytes file = withoutFlag;
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<std::uint8_t>(inFront >> shift));
        const std::string name = "hand" + std::to_string(inFront) + ".smd";
        addFile(name, file);
        const FSceneModel& model = load<FSceneModel>(name);
        ASSERT_EQ(model.loadState(), LoadState::k_ready);
        EXPECT_EQ(model.skin().positions().size(), 2u);
        EXPECT_EQ(model.centre(), (FVector3{2, 3, 7}));
        EXPECT_EQ(model.world().translation(), (FVector3{7, 8, 9}));
        EXPECT_EQ(model.position(), (FVector3{9, 11, 16}));
        EXPECT_EQ(model.boneKey(), ResourceKey::of(0xABC));
        EXPECT_EQ(model.linkKey(), ResourceKey::of(0xDEF));
        ASSERT_EQ(model.meshes().size(), 1u);
        const FMesh& mesh = *model.meshes()[0];
        EXPECT_FALSE(mesh.isStrip());
        EXPECT_EQ(mesh.triangleCount(), 1u);
        EXPECT_THAT(mesh.pointMap(), ElementsAre(1, 0, 1));
        EXPECT_THAT(mesh.indices(), ElementsAre(0, 2, 1));
        ASSERT_EQ(model.materials().size(), 1u);
        EXPECT_EQ(model.materials()[0]->nameHash(), hashName("red.mat"));
        EXPECT_NE(model.materials()[0]->serial(), 0u) << "each model has materials of its own";
        EXPECT_EQ((model.flags() & FSceneObject::k_inFront) != 0, inFront != 0);
    }
}
