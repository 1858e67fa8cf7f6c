#include "framework/core/Hash.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/SceneFiles.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/SceneModelFile.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

bool isFinite(const FMatrix4& matrix)
{
    return std::ranges::all_of(matrix.m, [](float value) { return std::isfinite(value); });
}

/// Ten frames from (0, 0, -10) to (10, 0, -10), looking at the origin, widening from 30 to 60 degrees.
CameraFile flight()
{
    CameraFile file{.frameCount = 10};
    file.eye.add(0, {0, 0, -10});
    file.eye.add(10, {10, 0, -10});
    file.target.add(0, {0, 0, 0});
    file.fieldOfView.add(0, 30);
    file.fieldOfView.add(10, 60);
    return file;
}

class Camera : public SceneFiles {
protected:
    /// A model without meshes, with a skeleton whose head stands at (0, 2, 0).
    FSceneModel& body(const std::string& name = "body.smd")
    {
        addFile(name, modelBytes(ModelFile(), SceneModelFile()));
        FSceneModel& model = load<FSceneModel>(name);
        addFile(name + ".skl", SkeletonFile{.bones = {{hashName("head"), {}, 255}}}.write());
        model.setSkeleton(m_cache.getOrCreate<FSkeleton>(name + ".skl"));
        model.skeleton()->bones()[0].position = {0, 2, 0};
        return model;
    }

    FCamera& camera(const std::string& name = "none.cam") { return load<FCamera>(name); }
};

TEST_F(Camera, DerivesTheFieldOfViewThatIsNotGiven)
{
    FCamera& fresh = camera();
    EXPECT_EQ(fresh.fieldOfViewMode(), FCamera::FieldOfView::k_vertical);
    EXPECT_NEAR(fresh.horizontalFieldOfView(), 57.8f, 0.05f);
    EXPECT_TRUE(isFinite(fresh.projection())) << "it projects before its owner has set anything";
    EXPECT_NE(fresh.projection(), FMatrix4());

    struct Case {
        float horizontal, vertical;
        float expectedHorizontal, expectedVertical;
        FCamera::FieldOfView mode;
    };
    for (const Case& c : {Case{0, 45, 57.8f, 45, FCamera::FieldOfView::k_vertical},
                          Case{60, 0, 60, 46.8f, FCamera::FieldOfView::k_horizontal},
                          Case{60, 45, 60, 45, FCamera::FieldOfView::k_both}}) {
        fresh.setFieldOfView(c.horizontal, c.vertical);
        EXPECT_NEAR(fresh.horizontalFieldOfView(), c.expectedHorizontal, 0.05f) << c.horizontal << ", " << c.vertical;
        EXPECT_NEAR(fresh.verticalFieldOfView(), c.expectedVertical, 0.05f) << c.horizontal << ", " << c.vertical;
        EXPECT_EQ(fresh.fieldOfViewMode(), c.mode);
        EXPECT_EQ(fresh.projection(),
                  makePerspective(fresh.horizontalFieldOfView(), fresh.verticalFieldOfView(), 1, 10000));
    }
}

TEST_F(Camera, FliesItsPathOnceAndHoldsTheLastFrame)
{
    FCamera& camera = load<FCamera>("flight.cam", flight());
    EXPECT_EQ(camera.eye(), (FVector3{0, 0, -10}));
    EXPECT_EQ(camera.verticalFieldOfView(), 30);
    EXPECT_EQ(camera.view(), makeLookAt({}, {0, 0, -10}, {0, 1, 0}));

    camera.update(167); // Five whole frames.
    EXPECT_NEAR(camera.eye().x, 5, 1e-5f);
    EXPECT_NEAR(camera.verticalFieldOfView(), 45, 1e-4f);
    EXPECT_NEAR(camera.horizontalFieldOfView(), 57.8f, 0.05f) << "mode 1 derives the horizontal one";

    camera.rig.pathPaused = true;
    camera.update(100);
    EXPECT_NEAR(camera.eye().x, 5, 0.05f);
    camera.rig.pathPaused = false;
    camera.update(1000);
    camera.update(1000);
    EXPECT_EQ(camera.eye(), (FVector3{9, 0, -10})) << "ten frames end on frame 9";
    EXPECT_EQ(camera.controller().state, FPlayController::State::k_finished);
    EXPECT_EQ(camera.view(), makeLookAt({}, {9, 0, -10}, {0, 1, 0}));
    FRenderContext3D context;
    camera.apply(context);
    EXPECT_EQ(context.m_view, camera.view());
    EXPECT_EQ(context.m_projection, camera.projection());
}

TEST_F(Camera, AFlightOfOneFrameOrNoneStaysOnItsFirstKey)
{
    for (const std::uint32_t frames : {0u, 1u}) {
        CameraFile file = flight();
        file.frameCount = frames;
        FCamera& camera = load<FCamera>(fmt::format("short{}.cam", frames), file);
        camera.update(500);
        camera.update(500);
        EXPECT_EQ(camera.controller().currentFrame(), 0) << frames;
        EXPECT_EQ(camera.eye(), (FVector3{0, 0, -10})) << frames;
        EXPECT_EQ(camera.verticalFieldOfView(), 30) << frames;
        EXPECT_EQ(camera.view(), makeLookAt({}, {0, 0, -10}, {0, 1, 0})) << frames;
    }
}

// At frame 5 the flight's track says 45 degrees: the modes that take the vertical field of view take it from there,
// and the horizontal mode makes its vertical one again from its own horizontal one.
TEST_F(Camera, EachUpdateProjectsByItsFieldOfViewMode)
{
    using Mode = FCamera::FieldOfView;
    struct Case {
        Mode mode;
        float horizontal, vertical;
    };
    for (const Case& c :
         {Case{Mode::k_vertical, 57.8f, 45}, Case{Mode::k_horizontal, 60, 46.8f}, Case{Mode::k_both, 60, 45}}) {
        FCamera& camera = load<FCamera>(fmt::format("flight{}.cam", static_cast<int>(c.mode)), flight());
        camera.setFieldOfView(60, 0);
        camera.setFieldOfViewMode(c.mode);
        camera.update(167);
        EXPECT_NEAR(camera.horizontalFieldOfView(), c.horizontal, 0.05f) << static_cast<int>(c.mode);
        EXPECT_NEAR(camera.verticalFieldOfView(), c.vertical, 0.05f) << static_cast<int>(c.mode);
        EXPECT_EQ(camera.fieldOfViewMode(), c.mode);
        EXPECT_EQ(camera.projection(),
                  makePerspective(camera.horizontalFieldOfView(), camera.verticalFieldOfView(), 1, 10000));
    }

    // A paused flight stands where it is, but its field of view still follows the frame that it stands on.
    FCamera& paused = load<FCamera>("paused.cam", flight());
    paused.update(167);
    const FVector3 eye = paused.eye();
    paused.rig.pathPaused = true;
    paused.setFieldOfView(0, 20);
    paused.update(500);
    EXPECT_EQ(paused.eye(), eye);
    EXPECT_NEAR(paused.verticalFieldOfView(), 45, 1e-4f);
    EXPECT_EQ(paused.view(), makeLookAt({}, eye, {0, 1, 0}));
}

TEST_F(Camera, ADamagedFileLeavesItAsItWasMade)
{
    const FCamera& made = camera();
    const std::vector<Bytes> copies = damagedCopies(flight().write());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const std::string name = "cut" + std::to_string(i) + ".cam";
        addFile(name, copies[i]);
        FCamera& cut = camera(name);
        cut.update(100);
        EXPECT_EQ(cut.eye(), made.eye()) << name;
        EXPECT_EQ(cut.verticalFieldOfView(), 45) << name;
        EXPECT_EQ(cut.controller().mode, FPlayController::Mode::k_loop) << name;
    }
}

// Of what the engine would refuse, only a key frame that is no number: a track is searched by its key frames.
TEST_F(Camera, TakesAFlightWithoutAFieldOfViewOrWithANumberThatIsNotFinite)
{
    CameraFile unsized = flight();
    unsized.fieldOfView = {};
    const FCamera& unsizedCamera = load<FCamera>("unsized.cam", unsized);
    EXPECT_EQ(unsizedCamera.eye(), (FVector3{0, 0, -10}));
    EXPECT_EQ(unsizedCamera.verticalFieldOfView(), 45);
    CameraFile aimless = flight();
    aimless.target = {};
    const FCamera& aimlessCamera = load<FCamera>("aimless.cam", aimless);
    EXPECT_EQ(aimlessCamera.target(), FVector3{}) << "a track without keys leaves the target as it was made";
    EXPECT_TRUE(isFinite(aimlessCamera.view()));

    // The second eye's height, then the second eye's key frame, after the frame count and the eye track's count.
    const auto withNaN = [](std::size_t offset) {
        Bytes bytes = flight().write();
        constexpr std::array<std::uint8_t, 4> k_nan{0x00, 0x00, 0xC0, 0x7F};
        std::ranges::copy(k_nan, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return bytes;
    };
    addFile("odd.cam", withNaN(32));
    FCamera& oddCamera = camera("odd.cam");
    EXPECT_EQ(oddCamera.eye(), (FVector3{0, 0, -10}));
    EXPECT_EQ(oddCamera.verticalFieldOfView(), 30);

    addFile("lost.cam", withNaN(12));
    EXPECT_EQ(camera("lost.cam").verticalFieldOfView(), 45) << "left as it was made";
}

TEST_F(Camera, FollowsABoneWithItsLag)
{
    FSceneModel& model = body();
    FCamera& camera = load<FCamera>("flight.cam", flight());
    ASSERT_TRUE(camera.follow(&model, "head", 0.25f));
    EXPECT_THAT(model.followers(), testing::ElementsAre(nullptr, nullptr, nullptr, &camera)) << "the last free slot";

    camera.update(0);
    EXPECT_EQ(camera.target(), (FVector3{0, 2, 0})) << "the first look is straight at the bone";
    model.skeleton()->bones()[0].position = {0, 4, 0};
    camera.update(0);
    EXPECT_EQ(camera.target(), (FVector3{0, 3.5f, 0})) << "a quarter of the way back";
    camera.rig.followOffset = {1, 0, 0};
    camera.update(0);
    EXPECT_EQ(camera.target(), (FVector3{0.75f, 3.875f, 0})) << "the offset is in the bone's space";

    ASSERT_TRUE(camera.follow(&model, "head", 1.0f));
    EXPECT_EQ(camera.followLag(), 0.9999f) << "a lag of 1 would never move";
    EXPECT_THAT(model.followers(), testing::Contains(&camera).Times(1));
    camera.update(0);
    EXPECT_EQ(camera.target(), (FVector3{1, 4, 0})) << "a new follow looks straight at the bone again";
}

TEST_F(Camera, AFollowThatFailsLeavesItDetached)
{
    FSceneModel& model = body();
    FSceneModel stray(m_cache); // Not in the cache.
    FSceneModel& bare = body("bare.smd");
    bare.setSkeleton(nullptr);
    FCamera& camera = this->camera();

    for (const auto& [target, bone] :
         std::vector<std::pair<FSceneModel*, const char*>>{{&stray, "head"}, {&bare, "head"}, {&model, "tail"}}) {
        ASSERT_TRUE(camera.follow(&model, "head", 0));
        EXPECT_FALSE(camera.follow(target, bone, 0)) << bone;
        EXPECT_EQ(camera.followedModel(), nullptr);
        EXPECT_THAT(model.followers(), testing::Each(nullptr));
        EXPECT_FALSE(camera.mount(target, bone));
        EXPECT_EQ(camera.mountModel(), nullptr);
    }

    std::vector<FCamera*> crowd;
    for (int i = 0; i < 4; ++i) {
        crowd.push_back(&this->camera("crowd" + std::to_string(i)));
        EXPECT_TRUE(crowd.back()->follow(&model, "head", 0));
    }
    EXPECT_FALSE(camera.follow(&model, "head", 0)) << "four follow it already";
    EXPECT_EQ(camera.followedModel(), nullptr);
    EXPECT_TRUE(crowd[0]->follow(nullptr, "", 0));
    EXPECT_TRUE(camera.follow(&model, "head", 0));
}

TEST_F(Camera, AModelOrACameraThatGoesCutsTheLinkFromBothEnds)
{
    FSceneModel& model = body();
    FCamera& follower = camera("follower.cam");
    FCamera& rider = camera("rider.cam");
    FCamera& stayingRider = camera("staying.cam");
    FCamera& leaver = camera("leaver.cam");
    ASSERT_TRUE(follower.follow(&model, "head", 0));
    ASSERT_TRUE(leaver.follow(&model, "head", 0));
    ASSERT_TRUE(rider.mount(&model, "head"));
    ASSERT_TRUE(stayingRider.mount(&model, "head"));
    m_cache.release(rider);
    m_cache.release(leaver);
    EXPECT_THAT(model.mounts(), testing::Contains(nullptr).Times(FSceneModel::k_cameraSlots - 1));
    EXPECT_THAT(model.followers(), testing::Contains(nullptr).Times(FSceneModel::k_cameraSlots - 1));

    m_cache.release(model);
    EXPECT_EQ(follower.followedModel(), nullptr);
    EXPECT_EQ(stayingRider.mountModel(), nullptr) << "a model that goes lets go of its riders too";
    follower.update(40);
    stayingRider.update(40);
}

TEST_F(Camera, RidesOnABone)
{
    FSceneModel& model = body();
    FCamera& camera = load<FCamera>("flight.cam", flight());
    ASSERT_TRUE(camera.mount(&model, "head"));
    camera.update(40);
    FMatrix4 expected = makeLookAt({}, {0, 0, -10}, {0, 1, 0});
    expected.setTranslation({0, 2, 0});
    EXPECT_EQ(camera.view(), expected) << "only the place is the bone's";
    EXPECT_EQ(camera.eye(), (FVector3{0, 0, -10})) << "the path does not move while mounted";

    // The offset turns with the frame that the selectors make: x, mirrored, takes it the other way.
    camera.rig.useBoneFrame = true;
    camera.rig.mountOffset = {2, 0, 1};
    camera.rig.axes = {-1, 2, 3};
    camera.update(40);
    FMatrix4 bone;
    bone.m = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 2, 1, 1};
    EXPECT_EQ(camera.view(), bone);

    // Selector 4 takes the bone's place row into an axis; the projection is made again on the bone too.
    camera.rig.axes = {1, 4, 3};
    camera.setViewport({.width = 600, .height = 600});
    camera.update(40);
    bone.m = {1, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1, 0, 2, 2, 1, 1};
    EXPECT_EQ(camera.view(), bone);
    EXPECT_FLOAT_EQ(camera.horizontalFieldOfView(), camera.verticalFieldOfView()) << "a square viewport";

    // Without the bone's frame the view keeps its axes and takes the offset place.
    camera.rig.useBoneFrame = false;
    camera.rig.axes = {1, 2, 3};
    camera.update(40);
    EXPECT_EQ(camera.view(), bone);

    model.setSkeleton(nullptr);
    const FMatrix4 projection = camera.projection();
    camera.setViewport({});
    camera.update(40);
    EXPECT_EQ(camera.view(), bone) << "without a skeleton nothing moves";
    EXPECT_EQ(camera.projection(), projection);
}

} // namespace
