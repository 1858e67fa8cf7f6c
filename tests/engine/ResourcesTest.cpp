#include "EngineRig.h"
#include "engine/EngineCalls.h"
#include "engine/animation/AGModelAnimation.h"
#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/formats/LightFile.h"
#include "engine/formats/MaterialFile.h"
#include "engine/resources/AGDirectory.h"
#include "engine/resources/AGMaterial.h"
#include "engine/scene/AGAvatar.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGLight.h"
#include "engine/scene/AGModel.h"
#include "engine/scene/AGScene.h"
#include "framework/core/FGraphSceneObjectBase.h"
#include "framework/core/Hash.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/scene/formats/SkeletonFile.h"
#include "framework/scene/formats/TextureAnimFile.h"
#include "support/CallQueueModule.h"
#include "support/Failures.h"

#include <thread>

namespace {

class Resources : public testing::Test {
protected:
    EngineRig m_rig;
    AGResourceManager& m_resources = engine().resources();
};

TEST_F(Resources, SomeAreSharedWhileTheyAreHeld)
{
    auto light = m_resources.get<AGLight>("sun.lgt", "key");
    EXPECT_EQ(m_resources.load<AGLight>("sun.lgt"), light);
    EXPECT_EQ(m_resources.get<AGLight>("no such file", "key"), light);
    EXPECT_NE(m_resources.load<AGSkin>("rig.skl"), m_resources.load<AGSkin>("rig.skl"));
    m_rig.add("sway.anm", ModelAnimationFile());
    EXPECT_EQ(m_resources.load<AGModelAnimation>("sway.anm"), m_resources.load<AGModelAnimation>("sway.anm"));
    EXPECT_THAT([&] { m_resources.load<AGSkinAnimation>("sun.lgt"); }, failsWith("sun.lgt is in use as another"));

    const FWeakHandle<AGLight> watched = std::exchange(light, {});
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(m_resources.findByAlias("key"));

    // Once the shared ones are forgotten, a load makes another, while the first is still held.
    light = m_resources.load<AGLight>("sun.lgt");
    m_resources.clear();
    EXPECT_NE(m_resources.load<AGLight>("sun.lgt"), light);
}

TEST_F(Resources, ASharedTextureKeepsTheCoordinateKeysOfTheFirstMaterialThatHasAny)
{
    m_rig.addFile("shared.png", writePng(Bitmap({1, 1})));
    const AGTrackUV first{{0}, {{1, 2, 3, 4, 5}}}, second{{0, 10}, {{6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}}};
    const auto materialWith = [&](const std::string& name, const AGTrackUV& keys) {
        return m_rig.make<AGMaterial>(name, MaterialFile{.opacity = {{0}, {1}}, .textures = {{"shared.png", 0, keys}}});
    };
    const auto bare = materialWith("bare.mat", {});
    const auto a = materialWith("a.mat", first);
    const auto b = materialWith("b.mat", second);
    ASSERT_EQ(a->texture(), b->texture());
    EXPECT_EQ(b->texture()->coordinates(), first);
}

TEST_F(Resources, ATextureGoesWithTheLastMaterialOrAnimationThatHoldsIt)
{
    m_rig.addFile("shared.png", writePng(Bitmap({1, 1})));
    m_rig.addMaterial("a.mat", "shared.png");
    m_rig.add("flip.tan", TextureAnimFile{.textures = {"shared.png"}, .names = {{0}, {"shared.png"}}, .frameCount = 1});
    m_rig.add("b.mat", MaterialFile{.opacity = {{0}, {1}}, .animations = {{"flip.tan", {{}}}}});
    auto a = m_resources.load<AGMaterial>("a.mat");
    auto b = m_resources.load<AGMaterial>("b.mat");
    const FWeakHandle<AGTexture> texture = b->textureAnimations()[0]->textures()[0];
    EXPECT_EQ(texture.lock().get(), a->texture());
    a.reset();
    EXPECT_FALSE(texture.expired());
    b.reset();
    EXPECT_TRUE(texture.expired());
}

TEST_F(Resources, PathsAreMadeFromTheBasePath)
{
    m_rig.add("data/v1.0/clap", makeSlide({0}, 0, 1));
    m_resources.setBasePath("data/");
    const auto clip = m_resources.load<AGSkinAnimation>("v1.0/clap");
    EXPECT_THAT((std::array{clip->directory(), clip->baseName(), clip->extension()}),
                testing::ElementsAre("data/v1.0/", "clap", ""));
    // It is known by the name that it was asked for.
    EXPECT_EQ(clip->nameHash(), hashName("v1.0/clap"));

    m_rig.add("wave.anm", makeSlide({0}, 0, 1));
    m_resources.setBasePath("");
    const auto wave = m_resources.load<AGSkinAnimation>("wave.anm");
    EXPECT_THAT((std::array{wave->directory(), wave->baseName(), wave->extension()}),
                testing::ElementsAre("", "wave", ".anm"));
}

TEST_F(Resources, AFailureNamesTheFileHoweverDeepItLies)
{
    ModelFile model = makeSquare({}, 1);
    model.meshes[0].material = "felt.mat";
    m_rig.add("table.mdl", model);
    const auto load = [&] { m_rig.makeScene({.models = {"table.mdl"}}); };
    EXPECT_THAT(load, failsWith("felt.mat"));
    m_rig.addMaterial("felt.mat", "felt.png");
    m_rig.addFile("felt.png", "\x89PNG and no more");
    EXPECT_THAT(load, failsWith("felt.png"));

    m_rig.addFile("torn.scn", "\x01");
    EXPECT_THAT([] { AGBackground().load("torn.scn"); }, failsWith("torn.scn"));

    model = makeSquare({}, 1);
    model.skin = {{0, 1, {3}}};
    const auto sleeve = m_rig.make<AGModel>("sleeve.mdl", model);
    EXPECT_THAT([&] { sleeve->setSkeleton(m_resources.load<AGSkin>("rig.skl")); }, failsWith("sleeve.mdl needs 4"));
}

TEST_F(Resources, EveryKindOfFileCutShortIsRefusedByName)
{
    const auto cut = [&](const std::string& name, const Bytes& whole) {
        m_rig.addFile(name, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
    };
    m_rig.add("trail.tan", TextureAnimFile{.textures = {"a.png"}, .names = {{0}, {"a.png"}}, .frameCount = 1});
    m_rig.addFile("a.png", writePng(Bitmap({2, 2})));
    cut("trail.mdl", makeSquare({}, 1).write());
    cut("trail.cam", CameraFile{1, {{0}, {{0, 0, -10}}}, {{0}, {{}}}, {{0}, {90}}}.write());
    cut("trail.lgt", LightFile().write());
    cut("trail.skl", SkeletonFile{{{hashName("Bone_COM")}}}.write());
    cut("trail.anm", makeSlide({0}, 0, 1).write());
    cut("cut.tan", TextureAnimFile{.textures = {"a.png"}, .names = {{0}, {"a.png"}}, .frameCount = 1}.write());
    cut("trail.mat", MaterialFile{.opacity = {{0}, {1}}, .textures = {{"a.png"}}}.write());
    cut("trail.pic", PictureFile{{2, 2}, false, Bytes(4)}.write());
    cut("trail.tev", StageEventsFile{{{{AGTrackEvent::k_loopStart, 1}}}, 30}.write());
    DirectoryFile packed;
    packed.add("x", Bytes(8));
    cut("trail.dir", packed.write());

    const std::pair<std::string, std::function<void()>> loads[] = {
        {"trail.mdl", [&] { m_resources.load<AGModel>("trail.mdl"); }},
        {"trail.cam", [&] { m_resources.load<AGCamera>("trail.cam"); }},
        {"trail.lgt", [&] { m_resources.load<AGLight>("trail.lgt"); }},
        {"trail.skl", [&] { m_resources.load<AGSkin>("trail.skl"); }},
        {"trail.anm", [&] { m_resources.load<AGSkinAnimation>("trail.anm"); }},
        {"cut.tan", [&] { m_resources.load<AGTextureAnim>("cut.tan"); }},
        {"trail.mat", [&] { m_resources.load<AGMaterial>("trail.mat"); }},
        {"trail.pic", [&] { m_resources.load<AGTexture>("trail.pic"); }},
        {"trail.tev", [&] { AGBackground().loadEvents("trail.scn"); }},
        {"trail.dir", [&] { AGDirectory("trail.dir"); }},
        {"trail.pic",
         [&] {
             m_rig.add("blue.pal", PaletteFile());
             m_resources.load<AGTexture>("a.png")->openPalettized("trail.png", "blue.pal");
         }},
    };
    for (const auto& [name, load] : loads)
        EXPECT_THAT(load, failsWith(name));
}

TEST(DrawnResources, AStagesFilesAndTexturesAreReadTogetherEachForItsOwnMesh)
{
    EngineRig rig{{.preparePlatform = drawOffscreen}};
    constexpr std::uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
    const auto stageWith = [&](const std::string& third) {
        StageFile stage;
        for (int i = 0; i < 5; ++i) {
            const std::string texture = i == 2 ? third : fmt::format("tile{}.png", i);
            rig.addMaterial(texture + ".mat", texture);
            ModelFile model = makeSquare({-6.f + 3.f * i, 0, 0}, 1);
            model.meshes[0].material = texture + ".mat";
            rig.add(stage.models.emplace_back(texture + ".mdl"), model);
        }
        return stage;
    };
    for (int i = 0; i < 5; ++i)
        rig.addFile(fmt::format("tile{}.png", i), writePng(Bitmap({4, 4}, FColor::fromArgb(0xFF000000 | colors[i]))));
    rig.addFile("torn.png", "\x89PNG and no more");

    EXPECT_THAT([&] { rig.makeScene(stageWith("torn.png")); }, failsWith("torn.png"));
    EXPECT_THAT([&] { rig.makeScene({.models = {"tile0.png.mdl", "gone.mdl"}}); }, failsWith("gone.mdl"));
    const auto picture = rig.show(*rig.makeScene(stageWith("tile2.png")));
    for (int i = 0; i < 5; ++i)
        EXPECT_THAT(picture.at(40 + 30 * i, 100), hasColor(colors[i])) << i;
}

TEST_F(Resources, ADirectoryServesItsOwnThreadWhileItLives)
{
    DirectoryFile packed;
    packed.add("clap.anm", makeSlide({0}, 0, 1).write());
    m_rig.add("stage.dir", packed);
    {
        AGDirectory directory("stage.dir");
        EXPECT_EQ(m_resources.load<AGSkinAnimation>("clap.anm")->frameCount(), 30);
        EXPECT_THAT([&] { m_resources.load<AGSkin>("rig.skl"); }, failsWith("rig.skl is not in stage.dir"));
        std::jthread([&] { EXPECT_NO_THROW(m_resources.load<AGSkin>("rig.skl")); }).join();
        // One opened while it is installed serves until it goes, and then this one again.
        {
            DirectoryFile inner;
            inner.add("rig.skl", SkeletonFile{{{hashName("Bone_COM")}}}.write());
            m_rig.add("inner.dir", inner);
            const AGDirectory nested("inner.dir");
            EXPECT_EQ(m_resources.load<AGSkin>("rig.skl")->bones().size(), 1);
        }
        EXPECT_EQ(m_resources.load<AGSkinAnimation>("clap.anm")->frameCount(), 30);

        // Another file in its place serves only its own entries, and one that cannot be read none.
        DirectoryFile other;
        other.add("rig.skl", SkeletonFile{{{hashName("Bone_COM")}}}.write());
        m_rig.add("other.dir", other);
        directory.open("other.dir");
        EXPECT_EQ(m_resources.load<AGSkin>("rig.skl")->bones().size(), 1);
        EXPECT_THAT([&] { m_resources.load<AGSkinAnimation>("clap.anm"); }, failsWith("clap.anm is not in other.dir"));
        EXPECT_THAT([&] { directory.open("missing.dir"); }, failsWith("missing.dir"));
        EXPECT_THAT([&] { m_resources.load<AGSkin>("rig.skl"); }, failsWith("rig.skl is not in missing.dir"));
    }
    EXPECT_THAT([&] { m_resources.load<AGSkinAnimation>("clap.anm"); }, failsWith("clap.anm"));
}

TEST_F(Resources, CallsFromOtherThreadsWaitInOrderWithCopiesOfTheirArguments)
{
    FCallQueue& queue = m_rig.addModule<CallQueueModule>().queue;
    m_rig.add("mark.mdl", makeSquare({1, 2, 3}, 1));
    const auto scene = m_rig.makeScene({.models = {"mark.mdl"}});
    auto avatar = makeHandle<AGAvatar>();
    const FWeakHandle<AGAvatar> watched = avatar;

    FVector3 seen;
    std::jthread([&] {
        std::string marker = "mark.mdl";
        EXPECT_TRUE(callEngineOnOwnerThread(avatar, &AGAvatar::setPosition, FVector3{9, 9, 9}));
        callEngineOnOwnerThread(avatar, &AGAvatar::placeAtMarker, scene, marker.c_str());
        callEngineOnOwnerThread(avatar, &AGAvatar::placeAtMarker, scene, "no such marker");
        callEngineOnOwnerThread(avatar, [&](AGAvatar& placed) { seen = placed.rootMatrix().translation(); });
        marker.assign(marker.size(), 'x');
        releaseOnOwnerThread(avatar);
        releaseOnOwnerThread(avatar);
    }).join();
    EXPECT_EQ(watched.lock()->rootMatrix(), FMatrix4());
    queue.replay();
    EXPECT_EQ(seen, (FVector3{1, 2, 3}));
    EXPECT_TRUE(watched.expired());

    const FCallQueue::Ownership owner(queue);
    EXPECT_FALSE(callEngineOnOwnerThread(scene, &AGScene::clear));
    EXPECT_FALSE(scene->camera());
}

/// Written as widgets and effects are.
class Mark final : public FGraphSceneObjectBase {
public:
    void set(int value)
    {
        callOnOwnerThread([=, this] { m_value = value; });
    }
    int value() const { return m_value; }

private:
    int m_value = 0;
};

/// Engine calls and widget writes share one queue: each runs after all that was posted before it, of either kind.
TEST_F(Resources, CallsToTheEngineAndWritesToWidgetsRunInTheOrderTheyWereMade)
{
    FCallQueue& queue = m_rig.addModule<CallQueueModule>().queue;
    const auto camera = m_resources.load<AGCamera>("front.cam");
    camera->controller().setFrameCount(30);
    camera->controller().update(500);
    const auto mark = makeHandle<Mark>();
    mark->setThreadSafe();

    std::vector<int> seen;
    const auto look = [&](AGCamera&) { seen.push_back(mark->value()); };
    std::jthread([&] {
        mark->set(1);
        callEngineOnOwnerThread(camera, look);
        mark->set(2);
        callEngineOnOwnerThread(camera, [](AGCamera& flying) { flying.controller().rewind(); });
        callEngineOnOwnerThread(camera,
                                [](AGCamera& flying) { flying.controller().setPlayMode(AGController::k_once); });
        callEngineOnOwnerThread(camera, look);
    }).join();
    EXPECT_TRUE(seen.empty());
    EXPECT_NEAR(camera->controller().frame(), 15, 0.001f);
    queue.replay();
    EXPECT_EQ(seen, (std::vector{1, 2}));

    // Rewound, and then played once from the start.
    const AGController& flight = camera->controller();
    EXPECT_EQ(flight.frame(), 0);
    EXPECT_EQ(flight.playMode(), AGController::k_once);
    camera->controller().update(2000);
    EXPECT_EQ(flight.state(), AGController::k_ended);
}

TEST_F(Resources, OtherThreadsLoadAndReleaseWhileASceneRuns)
{
    m_rig.add("part.mdl", makeSquare({}, 1));
    m_rig.add("wave.anm", makeSlide({1}, 0, 1));
    FCallQueue& queue = m_rig.addModule<CallQueueModule>().queue;
    const auto scene = m_rig.makeScene();
    std::atomic<int> working = 2;
    const auto dress = [&] {
        for (int round = 0; round < 100; ++round) {
            auto avatar = makeHandle<AGAvatar>();
            avatar->setSkeleton(m_resources.load<AGSkin>("rig.skl"));
            callEngineOnOwnerThread(scene, &AGScene::addAvatar, avatar);
            callEngineOnOwnerThread(avatar, &AGAvatar::attachPart, 0u, m_resources.load<AGModel>("part.mdl"));
            callEngineOnOwnerThread(avatar, &AGAvatar::playAnimationNow, m_resources.load<AGSkinAnimation>("wave.anm"));
            callEngineOnOwnerThread(avatar, &AGAvatar::show);
            std::this_thread::yield();
            releaseOnOwnerThread(avatar);
        }
        --working;
    };
    const std::jthread first(dress), second(dress);
    while (working > 0 || queue.hasPendingCalls()) {
        queue.replay();
        scene->update(16);
    }
    EXPECT_EQ(m_resources.load<AGSkinAnimation>("wave.anm").use_count(), 1);
}

} // namespace
