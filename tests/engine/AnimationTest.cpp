#include "EngineRig.h"
#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/scene/AGAvatar.h"
#include "engine/scene/AGModel.h"
#include "engine/scene/AGScene.h"
#include "engine/scene/AGVertexBuffer.h"
#include "framework/core/Hash.h"
#include "support/Failures.h"

#include <limits>
#include <numbers>
#include <random>

namespace {

using enum AGController::PlayMode;
using enum AGController::State;
using enum AGAvatar::Layer;

constexpr std::uint16_t k_root = 0, k_arm = 1, k_eye = 2;
constexpr float k_close = 0.001f;

/// Each of the first bones turned about an axis of its own and moved, at random.
void poseAtRandom(AGSkin& skeleton, std::size_t bones, std::mt19937& random)
{
    const auto between = [&](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    for (std::size_t bone = 0; bone < bones; ++bone) {
        const FVector3 axis = normalize({between(-1, 1), between(-1, 1), between(0.1f, 1)});
        const float half = between(-1.5f, 1.5f);
        skeleton.setPose(bone,
                         {{axis.x * std::sin(half), axis.y * std::sin(half), axis.z * std::sin(half), std::cos(half)},
                          {between(-20, 20), between(-20, 20), between(-20, 20)}});
    }
    skeleton.update(0);
}

TEST(Tracks, BlendBetweenKeysAndFallBackOnTheFirst)
{
    const AGTrackFloat track{{2, 4, 8}, {10, 20, 60}};
    for (const auto& [frame, value] : {std::pair{3.f, 15.f}, {4, 20}, {7, 50}, {8, 60}, {8.5f, 10}, {0, 10}})
        EXPECT_EQ(track.sample(frame), value) << frame;
    EXPECT_EQ(AGTrackFloat().sample(1), 0);
    EXPECT_EQ((AGTrackCrc{{0, 2}, {"a", "b"}}.sample(1.9f)), "a");
}

TEST(Tracks, OneKeyHoldsEmptyTracksKeepWhatTheyHadAndKeysMayShareAFrame)
{
    const AGTrackPosition still{{5}, {{1, 2, 3}}};
    for (const float frame : {0.f, 5.f, 99.f})
        EXPECT_EQ(still.sample(frame), (FVector3{1, 2, 3})) << frame;
    EXPECT_EQ(AGTrackPosition().sample(3, {7, 7, 7}), (FVector3{7, 7, 7}));
    const FQuaternion turned{0, 1, 0, 0};
    EXPECT_EQ(AGTrackRotation().sample(3, turned), turned);
    EXPECT_EQ(AGTrackCrc().sample(3), "");

    // A jump: the first of two keys on one frame is the end of one blend, the second the start of the next.
    const AGTrackFloat jump{{0, 10, 10, 20}, {0, 10, 50, 100}};
    for (const auto& [frame, value] : {std::pair{5.f, 5.f}, {10, 10}, {15, 75}, {20, 100}})
        EXPECT_EQ(jump.sample(frame), value) << frame;
}

/// A quarter turn given as its negation is the same turn, and is blended to the short way round.
TEST(Tracks, TurnsBlendTheShortWayRound)
{
    const float half = std::sqrt(0.5f);
    const AGTrackRotation turn{{0, 10}, {{}, {0, 0, -half, -half}}};
    const FQuaternion midway = turn.sample(5);
    const float eighth = std::numbers::pi_v<float> / 8;
    EXPECT_NEAR(midway.x, 0, k_close);
    EXPECT_NEAR(midway.y, 0, k_close);
    EXPECT_NEAR(midway.z, std::sin(eighth), k_close);
    EXPECT_NEAR(midway.w, std::cos(eighth), k_close);
}

TEST(Controller, PlayModes)
{
    struct Case {
        AGController::PlayMode mode;
        std::vector<int> steps;
        float frame;
        AGController::State state = k_playing;
    };
    const Case cases[] = {
        {k_hold, {500}, 0},
        {k_once, {500}, 15},
        {k_once, {900, 900, 900}, 30, k_ended},
        {k_loop, {3100}, 3},
        {k_onceBackwards, {100}, 0, k_ended},
        {k_loopBackwards, {2100}, 27},
        // A backwards loop that stands at 0 stays there; a ping-pong at 0 turns round.
        {k_loopBackwards, {0}, 0},
        {k_pingPong, {0, 100}, 0},
        {k_thereAndBack, {1500, 100}, 27},
        {k_thereAndBack, {1500, 1500}, 0, k_ended},
        {k_pingPong, {1500, 110}, 26},
        {k_pingPong, {1500, 1500, 110}, 3},
    };
    for (const Case& wanted : cases) {
        SCOPED_TRACE(&wanted - cases);
        AGController controller;
        controller.setFrameCount(30);
        controller.setPlayMode(wanted.mode);
        for (const int step : wanted.steps)
            controller.update(step);
        EXPECT_NEAR(controller.frame(), wanted.frame, k_close);
        EXPECT_EQ(controller.state(), wanted.state);
    }
}

TEST(Controller, LoopStartsRatesAndEmptyClips)
{
    AGController controller;
    controller.setPlayMode(k_once);
    controller.setFrameCount(60);
    controller.setFrameRate(60);
    controller.configure({{{AGTrackEvent::k_loopStart, 12}}});
    controller.update(900);
    EXPECT_NEAR(controller.frame(), 27, k_close);
    controller.update(200);
    EXPECT_NEAR(controller.frame(), 15, k_close);
    EXPECT_EQ(controller.state(), k_wrapped);
    // Events without a loop start keep the loop, but from frame 0.
    controller.configure({});
    controller.update(2100);
    EXPECT_NEAR(controller.frame(), 3, k_close);
    EXPECT_EQ(controller.state(), k_playing);
    EXPECT_EQ(controller.playMode(), k_loop);
    // The end is the last frame's start, by the clip's own rate.
    controller.skipToEnd();
    EXPECT_EQ(controller.frame(), 59);
    EXPECT_NEAR(controller.time(), 59 * 1000 / 60.0f, k_close);

    // A clip of one frame is a still.
    for (const auto& [count, rate] : {std::pair{0.f, 30.f}, {1, 30}, {-5, 30}, {30, 0}, {30, -1}})
        for (const auto mode : {k_loop, k_loopBackwards}) {
            AGController still;
            still.setPlayMode(mode);
            still.setFrameCount(count);
            still.setFrameRate(rate);
            still.update(100);
            EXPECT_EQ(still.frame(), 0);
        }
}

/// An endless speed, even over an update of no time, leaves the clip at an end of its own, where a camera still ends
/// its flight; and a loop taken past an end by exactly its length comes round to where counting lengths off leaves it.
TEST(Controller, AnySpeedLandsInsideTheClipAtOnce)
{
    constexpr float k_infinity = std::numeric_limits<float>::infinity();
    for (const auto mode : {k_once, k_loop, k_onceBackwards, k_loopBackwards, k_thereAndBack, k_pingPong})
        for (const float speed : {1e30f, k_infinity, std::numeric_limits<float>::quiet_NaN()}) {
            SCOPED_TRACE(testing::Message() << mode << " at " << speed);
            AGController controller;
            controller.setFrameCount(30);
            controller.setPlayMode(mode);
            controller.setSpeed(speed);
            controller.update(40);
            controller.update(0);
            EXPECT_THAT(controller.frame(), testing::AllOf(testing::Ge(0), testing::Le(30)));
            EXPECT_EQ(controller.state(),
                      !std::isnan(speed) && (mode == k_once || mode == k_onceBackwards) ? k_ended : k_playing);
        }

    const float length = 1000.0f / 30 * 30 - 0.0001f;
    AGController forward;
    forward.setFrameCount(30);
    forward.setPlayMode(k_loop);
    forward.setSpeed(2 * length);
    forward.update(1);
    EXPECT_NEAR(forward.frame(), 30, k_close);
    AGController backward;
    backward.setFrameCount(30);
    backward.setPlayMode(k_loopBackwards);
    backward.setSpeed(length);
    backward.update(1);
    EXPECT_EQ(backward.frame(), 0);
}

/// The least bit more, and a camera or a pose would jump back to its first key as it ends.
TEST(Controller, NeverEndsBeyondTheFrameCount)
{
    for (float count = 2; count < 5000; ++count) {
        AGController controller;
        controller.setPlayMode(k_once);
        controller.setFrameCount(count);
        controller.update(1'000'000);
        ASSERT_LE(controller.frame(), count);
    }
}

TEST(Skinning, VerticesFollowTheirBones)
{
    EngineRig rig;
    FMatrix4 elbow;
    elbow.setTranslation({-2, 0, 0});
    const auto skeleton = rig.make<AGSkin>("arm.skl", SkeletonFile{{{1}, {2, elbow, 0}}});
    const float half = std::sqrt(0.5f);
    skeleton->setPose(0, {.position = {0, 0, 5}});
    skeleton->setPose(1, {{0, 0, half, half}, {2, 0, 0}});
    skeleton->update(0);
    const std::uint64_t revision = skeleton->revision();
    skeleton->update(0);
    EXPECT_EQ(skeleton->revision(), revision);
    EXPECT_EQ(skeleton->findBoneMatrix(99), skeleton->findBoneMatrix(1));

    // The weights are taken as they are, even where they do not add up to 1.
    AGVertexBuffer pool({.positions = std::vector<FVector3>(5, {3, 0, 0}),
                         .normals = std::vector<FVector3>(5, {1, 0, 0}),
                         .skin = {{0, 1, {1}},
                                  {1, 2, {0, 1}, {0.5f, 0.5f}},
                                  {2, 3, {0, 0, 1}, {0.5f, 0.25f, 0.25f}},
                                  {4, 2, {1, 1}, {0.25f, 0.25f}}}});
    pool.skin(*skeleton);
    const AGVertexBuffer::Point wanted[] = {{{2, 1, 5}, {0, 1, 0}},
                                            {{2.5f, 0.5f, 5}, {0.5f, 0.5f, 0}},
                                            {{2.75f, 0.25f, 5}, {0.75f, 0.25f, 0}},
                                            {{3, 0, 0}, {1, 0, 0}},
                                            {{1, 0.5f, 2.5f}, {0, 0.5f, 0}}};
    for (std::size_t i = 0; i < std::size(wanted); ++i) {
        EXPECT_LT(length(pool.points()[i].position - wanted[i].position), k_close) << i;
        EXPECT_LT(length(pool.points()[i].normal - wanted[i].normal), k_close) << i;
    }
}

TEST(Skinning, TheFirstBoneIsARootWhateverItsParent)
{
    EngineRig rig;
    const auto skeleton = rig.make<AGSkin>("loop.skl", SkeletonFile{{{1, {}, 1}, {2, {}, 0}}});
    skeleton->setPose(0, {.position = {1, 0, 0}});
    skeleton->setPose(1, {.position = {0, 2, 0}});
    for (int update = 0; update < 2; ++update) {
        skeleton->update(0);
        skeleton->setPose(1, {.position = {0, 2, 0}});
    }
    EXPECT_EQ(skeleton->bones()[0].global.translation(), (FVector3{1, 0, 0}));
    EXPECT_EQ(skeleton->bones()[1].global.translation(), (FVector3{1, 2, 0}));
}

TEST(Skinning, OutsideASceneUpdateTheClipMovesOnAtEveryUpdate)
{
    EngineRig rig;
    const auto skeleton = engine().resources().load<AGSkin>("rig.skl");
    skeleton->bindAnimation(rig.make<AGSkinAnimation>("slide.anm", makeSlide({k_arm}, 0, 10)));
    skeleton->update(250);
    skeleton->update(250);
    EXPECT_NEAR(skeleton->bones()[k_arm].pose.position.x, 5, k_close);
    // In a loop.
    skeleton->update(1000);
    EXPECT_NEAR(skeleton->bones()[k_arm].pose.position.x, 5, k_close);
}

TEST(Skinning, AModelNeedsEveryBoneThatItsPointsName)
{
    EngineRig rig;
    ModelFile model = makeSquare({}, 1);
    model.skin = {{0, 2, {0, 5}, {0.5f, 0.5f}}};
    const auto figure = rig.make<AGModel>("two.mdl", model);
    EXPECT_THAT([&] { figure->setSkeleton(engine().resources().load<AGSkin>("rig.skl")); },
                failsWith("two.mdl needs 6 bones, but rig.skl has 3"));
}

TEST(Skinning, AChildTurnsWithItsParent)
{
    EngineRig rig;
    const auto skeleton = rig.make<AGSkin>("pair.skl", SkeletonFile{{{1}, {2, {}, 0}}});
    const float half = std::sqrt(0.5f);
    skeleton->setPose(0, {{0, 0, half, half}, {1, 0, 0}});
    skeleton->setPose(1, {.position = {0, 2, 0}});
    skeleton->update(0);
    EXPECT_LT(length(skeleton->bones()[1].global.translation() - FVector3{-1, 0, 0}), k_close);
}

/// Over a figure's worth of points, with zeros of both signs among the normals, every bit as the plain loop gives it.
TEST(Skinning, TheWideWayKeepsEveryBit)
{
    if (AGVertexBuffer::fastestWay() != AGVertexBuffer::Way::k_wide)
        GTEST_SKIP() << "The processor has no wide way";
    EngineRig rig;
    std::mt19937 random(7);
    const auto between = [&](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    SkeletonFile rig32;
    for (std::uint16_t bone = 0; bone < 32; ++bone)
        rig32.bones.push_back({bone, {}, static_cast<std::uint16_t>(bone / 2)});
    const auto skeleton = rig.make<AGSkin>("many.skl", rig32);
    poseAtRandom(*skeleton, 32, random);

    ModelFile figure;
    for (std::uint16_t i = 0; i < 6000; ++i) {
        figure.positions.push_back({between(-90, 90), between(0, 180), between(-30, 30)});
        const float zero = i % 2 ? -0.0f : 0.0f;
        figure.normals.push_back(i % 5 == 0 ? FVector3{zero, zero, zero}
                                            : FVector3{between(-1, 1), i % 3 ? between(-1, 1) : zero, between(-1, 1)});
        const auto bone = [&] { return static_cast<std::uint16_t>(random() % 32); };
        const float first = between(0, 1), second = between(0, 1 - first);
        if (i % 7 != 0)
            figure.skin.push_back({i,
                                   static_cast<std::uint16_t>(1 + i % 3),
                                   {bone(), bone(), bone()},
                                   {first, second, 1 - first - second}});
    }
    AGVertexBuffer plain(figure), wide(figure);
    plain.skin(*skeleton, AGVertexBuffer::Way::k_plain);
    wide.skin(*skeleton, AGVertexBuffer::Way::k_wide);

    const auto bits = [](const FVector3& v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (std::size_t i = 0; i < figure.positions.size(); ++i) {
        ASSERT_EQ(bits(wide.points()[i].position), bits(plain.points()[i].position)) << i;
        ASSERT_EQ(bits(wide.points()[i].normal), bits(plain.points()[i].normal)) << i;
    }
    EXPECT_EQ(bits(wide.bounds().first), bits(plain.bounds().first));
    EXPECT_EQ(bits(wide.bounds().second), bits(plain.bounds().second));
}

/// A bone's normal matrix is its skinning matrix inverted and transposed, every bit as the general inverse gives it,
/// for bind matrices that scale, shear and move as well as turn, and for one that cannot be inverted.
TEST(Skinning, NormalMatricesKeepEveryBitOfTheInverse)
{
    EngineRig rig;
    std::mt19937 random(11);
    const auto between = [&](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    SkeletonFile rig24;
    for (std::uint16_t bone = 0; bone < 24; ++bone) {
        FMatrix4 bind;
        for (float& value : bind.m)
            value = between(-3, 3);
        bind[3] = bind[7] = bind[11] = 0;
        bind[15] = 1;
        if (bone == 5)
            bind.m.fill(0); // no inverse
        rig24.bones.push_back({bone, bind, static_cast<std::uint16_t>(bone / 3)});
    }
    const auto skeleton = rig.make<AGSkin>("sheared.skl", rig24);
    poseAtRandom(*skeleton, 24, random);

    for (const AGBone& bone : skeleton->bones()) {
        const FMatrix4 inverse = invert(bone.skinning);
        for (std::size_t row = 0; row < 4; ++row)
            for (std::size_t column = 0; column < 4; ++column) {
                const float expected = inverse[column * 4 + row], actual = bone.normalSkinning[row * 4 + column];
                ASSERT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
                    << "bone " << bone.nameHash << " at " << row << ", " << column;
            }
    }
}

/// A bar 16 units long and 1 high along x, red and facing the camera: its left half on the first bone, its right half
/// on the second, which turns it about the origin.
ModelFile makeBar()
{
    ModelFile bar = makeSquare({}, 1, 0xFFFF0000);
    bar.positions = {{-8, 0.5f, 0}, {-8, -0.5f, 0}, {0, -0.5f, 0}, {0, 0.5f, 0},
                     {0, 0.5f, 0},  {0, -0.5f, 0},  {8, -0.5f, 0}, {8, 0.5f, 0}};
    bar.normals.assign(bar.positions.size(), {0, 0, -1});
    ModelFile::Mesh right = bar.meshes[0];
    for (std::uint16_t& index : right.vertexIndices)
        index = static_cast<std::uint16_t>(index + 4);
    bar.meshes.push_back(right);
    for (std::uint16_t i = 0; i < bar.positions.size(); ++i)
        bar.skin.push_back({i, 1, {static_cast<std::uint16_t>(i / 4)}});
    return bar;
}

/// The bar bends a quarter turn up over a second, drawn with the camera 10 units away: 10 pixels to a unit, the origin
/// in the middle of the view. Its right half is where the turn of its bone puts it, at the start, half way and at the
/// end, and nowhere else; its left half does not move.
TEST(Skinning, ABarBentByOneBoneIsDrawnWhereTheBendPutsIt)
{
    EngineRig rig({.preparePlatform = [](platform::Platform& machine) {
        machine.drawingDevice = platform::makeOffscreenDevice();
    }});
    const auto scene = rig.makeScene();
    const auto avatar = makeHandle<AGAvatar>();
    avatar->setSkeleton(engine().resources().load<AGSkin>("rig.skl"));
    scene->addAvatar(avatar);
    avatar->attachPart(0, rig.make<AGModel>("bar.mdl", makeBar()));
    const float half = std::sqrt(0.5f);
    SkinAnimationFile bend{.frameCount = 30};
    bend.tracks.push_back({k_arm, {}, {{0, 30}, {{}, {0, 0, half, half}}}});
    avatar->playAnimationNow(rig.make<AGSkinAnimation>("bend.anm", bend));
    avatar->controller(k_bodyLayer).setPlayMode(k_once);
    avatar->show();

    constexpr std::uint32_t k_lit = 0xFF4040;
    const auto along = [](float degrees, float distance) {
        const float angle = degrees * std::numbers::pi_v<float> / 180;
        return FPoint{static_cast<int>(std::lround(100 + 10 * distance * std::cos(angle))),
                      static_cast<int>(std::lround(100 - 10 * distance * std::sin(angle)))};
    };
    const float bends[] = {0, 45, 90};
    for (std::size_t step = 0; step < std::size(bends); ++step) {
        SCOPED_TRACE(bends[step]);
        const platform::Picture picture = rig.show(*scene, step == 0 ? 0 : 500);
        for (const float distance : {-7.0f, -4.0f, -1.0f})
            EXPECT_THAT(picture.at(100 + static_cast<int>(10 * distance), 100), hasColor(k_lit)) << distance;
        for (const float degrees : bends)
            for (const float distance : {1.5f, 4.0f, 7.5f}) {
                const FPoint point = along(degrees, distance);
                EXPECT_THAT(picture.at(point.x, point.y), hasColor(degrees == bends[step] ? k_lit : 0))
                    << degrees << " at " << distance;
            }
        // Only as long as it is.
        const FPoint beyond = along(bends[step], 8.6f);
        EXPECT_THAT(picture.at(beyond.x, beyond.y), hasColor(0));
    }
}

class AvatarLayers : public testing::Test {
protected:
    AvatarLayers()
    {
        m_avatar.setSkeleton(engine().resources().load<AGSkin>("rig.skl"));
        m_avatar.show();
    }

    AGAvatar::Clip clip(SkinAnimationFile file, const AGTrackEvent& events = {})
    {
        file.events = events;
        return m_rig.make<AGSkinAnimation>(std::to_string(++m_clips) + ".anm", file);
    }

    /// Where a bone is after so much more time.
    float after(int milliseconds, std::uint16_t bone = k_arm)
    {
        m_avatar.update(milliseconds);
        return m_avatar.skeleton()->bones()[bone].pose.position.x;
    }

    EngineRig m_rig;
    AGAvatar m_avatar;
    int m_clips = 0;
};

TEST_F(AvatarLayers, ClipsCrossfade)
{
    m_avatar.playAnimation(clip(makeSlide({k_arm}, 10, 10)), 1000);
    EXPECT_EQ(after(0), 10);

    const auto next = clip(makeSlide({k_arm}, 20, 20, 90));
    m_avatar.playAnimation(next, 1000);
    EXPECT_NEAR(after(250), 12.5, k_close);
    m_avatar.hide();
    EXPECT_NEAR(after(500), 12.5, k_close);
    m_avatar.show();
    EXPECT_NEAR(after(750), 20, k_close);
    EXPECT_NE(m_avatar.animation(k_bodyLayer), next);
    after(1);
    EXPECT_EQ(m_avatar.animation(k_bodyLayer), next);
    EXPECT_EQ(m_avatar.controller(k_bodyLayer).state(), k_crossfaded);
    EXPECT_NEAR(m_avatar.controller(k_bodyLayer).time(), 1001, k_close);

    m_avatar.playAnimation(clip(makeSlide({k_arm}, 0, 0), {{{AGTrackEvent::k_crossfadeFrames, 9}}}), 1000);
    EXPECT_NEAR(after(150), 10, k_close);
    m_avatar.resetAnimation();
    EXPECT_EQ(after(500), 20);
    // A crossfade that takes no time is over at once.
    const auto cut = clip(makeSlide({k_arm}, 5, 5));
    m_avatar.playAnimation(cut, 0);
    EXPECT_EQ(after(0), 5);
    EXPECT_EQ(m_avatar.animation(k_bodyLayer), cut);

    // A body slowed down plays the next clip at that clip's own pace; one slowed down in a crossfade, the clip that
    // it fades to too.
    m_avatar.setAnimationSpeed(0.5f);
    m_avatar.playAnimationNow(clip(makeSlide({k_arm}, 0, 30)));
    EXPECT_NEAR(after(500), 15, k_close);
    m_avatar.playAnimation(clip(makeSlide({k_arm}, 0, 30)), 100);
    m_avatar.setAnimationSpeed(0.5f);
    EXPECT_NEAR(after(101), 1.515f, k_close);
}

TEST_F(AvatarLayers, ABodyClipPlayedOnceEndsAsItsLastFrameEnds)
{
    const AGController& body = m_avatar.controller(k_bodyLayer);
    m_avatar.controller(k_bodyLayer).setPlayMode(k_once);
    m_avatar.playAnimationNow(clip(makeSlide({k_arm}, 0, 30)));
    EXPECT_NEAR(after(999), 29.97f, k_close);
    EXPECT_EQ(body.state(), k_playing);
    after(1);
    EXPECT_EQ(body.state(), k_ended);
}

/// A body clip that has gone back to its loop start is marked as being left while another crossfades over it, and as
/// wrapped again when that is cancelled.
TEST_F(AvatarLayers, TheBodyTellsThatItIsLeavingALoopItHadWrapped)
{
    m_avatar.playAnimation(clip(makeSlide({k_arm}, 0, 30), {{{AGTrackEvent::k_loopStart, 10}}}), 0);
    after(1100);
    const AGController& body = m_avatar.controller(k_bodyLayer);
    EXPECT_EQ(body.state(), k_wrapped);
    m_avatar.playAnimation(clip(makeSlide({k_arm}, 5, 5)), 1000);
    EXPECT_EQ(body.state(), k_leaving);
    m_avatar.resetAnimation();
    EXPECT_EQ(body.state(), k_wrapped);
    m_avatar.playAnimation(clip(makeSlide({k_arm}, 5, 5)), 100);
    after(101);
    EXPECT_EQ(body.state(), k_crossfaded);
}

TEST_F(AvatarLayers, SpeedIsMatchedToTheReferenceRate)
{
    const AGTrackEvent pace{{{AGTrackEvent::k_referenceRate, 20}}};
    m_avatar.playAnimationNow(clip(makeSlide({k_arm}, 0, 100), pace));
    m_avatar.setReferenceRate(10);
    EXPECT_NEAR(after(400), 20, k_close);

    // The crossfade is stretched as the clip is slowed: 100 ms become 200.
    m_avatar.playAnimation(clip(makeSlide({k_arm}, 50, 50), pace), 100);
    EXPECT_NEAR(after(100), (25 + 50) / 2.0f, k_close);

    // While either body clip does not know its pace, neither is matched.
    m_avatar.playAnimation(clip(makeSlide({k_arm}, 50, 50)), 100);
    m_avatar.setReferenceRate(40);
    after(0);
    EXPECT_EQ(m_avatar.controller(k_bodyLayer).speed(), 0.5f);
}

TEST_F(AvatarLayers, AnOverlayFadesInAndOutAndMovesTheRootOnlyUpAndDown)
{
    // The hips stay with the root.
    constexpr std::uint16_t k_hip = 2;
    m_avatar.setSkeleton(m_rig.make<AGSkin>(
        "hips.skl",
        SkeletonFile{{{hashName("Bone_COM")}, {hashName("Bone_Arm"), {}, 0}, {hashName("Bone_Hip"), {}, 0}}}));
    // All bones to (8, 6, 0).
    SkinAnimationFile jump = makeSlide({k_root, k_arm, k_hip}, 8, 8);
    for (SkinAnimationFile::BoneTrack& track : jump.tracks)
        track.position.values = {{8, 6, 0}, {8, 6, 0}};
    const auto position = [&](std::uint16_t bone) { return m_avatar.skeleton()->bones()[bone].pose.position; };

    m_avatar.playAnimationNow(clip(makeSlide({k_root, k_arm}, 0, 0)));
    m_avatar.playOverlay(clip(jump), 1000);
    EXPECT_NEAR(after(250), 4, k_close);
    EXPECT_NEAR(position(k_arm).y, 3, k_close);
    EXPECT_EQ(position(k_root).x, 0);
    EXPECT_NEAR(position(k_root).y, 3, k_close);
    EXPECT_EQ(position(k_hip), (FVector3{}));
    EXPECT_NEAR(after(251), 8, k_close);
    EXPECT_NEAR(position(k_root).y, 6, k_close);
    EXPECT_NEAR(after(251), 4, k_close);
    after(300);
    EXPECT_FALSE(m_avatar.animation(k_overlayLayer));

    // A crossfade of the body that ends takes the overlay with it. The next overlay fades in again.
    m_avatar.playOverlay(clip(jump), 1000);
    m_avatar.playAnimation(clip(makeSlide({k_root, k_arm}, 0, 0)), 100);
    EXPECT_NEAR(after(100), 1.6f, k_close);
    EXPECT_TRUE(m_avatar.animation(k_overlayLayer));
    EXPECT_EQ(after(1), 0);
    EXPECT_FALSE(m_avatar.animation(k_overlayLayer));
}

TEST_F(AvatarLayers, EyesBlinkAndExpressionsBlend)
{
    m_avatar.bindAnimation(clip(makeSlide({k_eye}, 0, 30)), k_blinkLayer);
    // The first blink begins once a second has passed, the next five seconds later.
    const std::pair<int, float> blinks[] = {{1000, 1}, {1, 1},    {75, 2}, {75, 3}, {75, 2},
                                            {75, 1},   {4700, 1}, {1, 1},  {150, 3}};
    for (const auto& [milliseconds, frame] : blinks)
        EXPECT_NEAR(after(milliseconds, k_eye), frame, k_close);

    // The face wins on the bones that the blink moves too.
    m_avatar.bindAnimation(clip(makeSlide({k_arm, k_eye}, 0, 30)), k_expressionLayer);
    m_avatar.setExpression(20, 400);
    EXPECT_NEAR(after(100), 5, k_close);
    EXPECT_NEAR(m_avatar.skeleton()->bones()[k_eye].pose.position.x, 5, k_close);
    EXPECT_NEAR(after(900), 20, k_close);
}

TEST_F(AvatarLayers, AClipNeedsItsBonesButNoSkeletonIsNoFailure)
{
    m_avatar.playAnimationNow(clip(makeSlide({3}, 0, 1)));
    EXPECT_THAT([&] { after(0); }, failsWith("1.anm needs 4 bones, but rig.skl has 3"));
    m_avatar.setSkeleton({});
    EXPECT_NO_THROW(m_avatar.update(16));
}

} // namespace
