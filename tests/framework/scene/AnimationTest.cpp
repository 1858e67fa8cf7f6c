#include "framework/core/Hash.h"
#include "framework/files/ByteWriter.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FPlayController.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSkinAnimation.h"
#include "framework/scene/SceneFiles.h"

#include <numbers>

namespace {

FPlayController atFrame(float frame)
{
    FPlayController controller;
    controller.frame = frame;
    return controller;
}

SkeletonFile threeBones()
{
    return {.bones = {{hashName("A"), {}, 255}, {hashName("B"), {}, 0}, {hashName("C"), {}, 1}}};
}

/// A key table, then the values that `writeValue` writes for each key.
template <class Key, class WriteValue>
void writeTrack(LittleEndianWriter& writer, const std::vector<std::pair<float, Key>>& keys, WriteValue writeValue)
{
    writer.writeInt32(static_cast<std::int64_t>(keys.size()));
    for (const auto& key : keys)
        writer.writeFloat(key.first);
    for (const auto& key : keys)
        writeValue(key.second);
}

void writeVec3Track(LittleEndianWriter& writer, const std::vector<std::pair<float, FVector3>>& keys)
{
    writeTrack(writer, keys, [&](FVector3 v) {
        for (const float component : {v.x, v.y, v.z})
            writer.writeFloat(component);
    });
}

void writeQuatTrack(LittleEndianWriter& writer, const std::vector<std::pair<float, FQuaternion>>& keys)
{
    writeTrack(writer, keys, [&](FQuaternion q) {
        for (const float component : {q.x, q.y, q.z, q.w})
            writer.writeFloat(component);
    });
}

/// A sixth of a turn about z: every component differs, so that one read in the wrong place shows.
constexpr FQuaternion k_sixthTurn{0, 0, 0.5f, 0.8660254f};

class Animation : public SceneFiles {};

TEST_F(Animation, PosesTheBonesThatItsChannelsName)
{
    constexpr FQuaternion k_turned{0, 1, 0, 0};
    SkinAnimationFile file{.frameCount = 20};
    file.tracks.push_back({.bone = 2});
    file.tracks[0].rotation.add(4, k_turned);
    file.tracks[0].position.add(0, {0, 0, 0});
    file.tracks[0].position.add(10, {10, 0, 0});
    // The first past the skeleton's last bone, and the last that a channel can name: both are passed over, and the
    // channel after them still poses its bone.
    for (const std::uint16_t missing : {3, 0xFFFF}) {
        file.tracks.push_back({.bone = missing});
        file.tracks.back().position.add(0, {1, 1, 1});
    }
    file.tracks.push_back({.bone = 0});
    file.tracks.back().position.add(0, {7, 7, 7});
    // A channel that only turns its bone.
    file.tracks.push_back({.bone = 1});
    file.tracks.back().rotation.add(0, k_turned);
    FSkinAnimation& animation = load<FSkinAnimation>("wave.anm", file);
    FSkeleton& skeleton = load<FSkeleton>("rig.skl", threeBones());
    skeleton.bones()[1].position = {0, 3, 0};
    skeleton.bones()[0].rotation = {1, 0, 0, 0};

    for (const float frame : {0.0f, 5.0f, 17.0f}) {
        animation.evaluate(atFrame(frame), skeleton);
        EXPECT_EQ(skeleton.bones()[2].rotation, k_turned) << "a single key holds at frame " << frame;
    }
    animation.evaluate(atFrame(5), skeleton);
    EXPECT_EQ(skeleton.bones()[2].position, (FVector3{5, 0, 0}));
    EXPECT_EQ(skeleton.bones()[1].position, (FVector3{0, 3, 0})) << "a channel without places keeps its bone's";
    EXPECT_EQ(skeleton.bones()[1].rotation, k_turned);
    EXPECT_EQ(skeleton.bones()[0].position, (FVector3{7, 7, 7}));
    EXPECT_EQ(skeleton.bones()[0].rotation, (FQuaternion{1, 0, 0, 0})) << "and one without turns its bone's turn";
    EXPECT_EQ(animation.frameCount(), 20);
}

TEST_F(Animation, MovesAWholeModel)
{
    ModelAnimationFile file;
    file.position.add(0, {0, 0, 0});
    file.position.add(10, {10, 0, 0});
    FNodeAnimation& animation = load<FNodeAnimation>("slide.anm", file);

    const FMatrix4 world = animation.worldMatrixAt(atFrame(5));
    EXPECT_EQ(world.translation(), (FVector3{5, 0, 0}));
    FMatrix4 unturned = world;
    unturned.setTranslation({});
    EXPECT_EQ(unturned, FMatrix4()) << "without rotation keys it does not turn";

    // A quarter turn about z over ten frames is an eighth at frame 5, turned along the sphere, not blended across it.
    const float eighth = std::numbers::pi_v<float> / 8;
    file.rotation.add(0, {});
    file.rotation.add(10, {0, 0, std::sin(2 * eighth), std::cos(2 * eighth)});
    const FVector3 turned =
        transformDirection({1, 0, 0}, load<FNodeAnimation>("turn.anm", file).worldMatrixAt(atFrame(5)));
    EXPECT_NEAR(turned.x, std::cos(2 * eighth), 1e-6);
    EXPECT_NEAR(turned.y, std::sin(2 * eighth), 1e-6);
    EXPECT_NEAR(length(turned), 1, 1e-6);
}

// Written byte by byte: two header values, then a channel of the bone's index, a word the system does without and
// its position and rotation tracks, then the table of settings, each kind's and each value's 16 bits apart.
TEST_F(Animation, ReadsASkinClipLaidOutChannelByChannel)
{
    LittleEndianWriter writer;
    writer.writeFloat(20);
    writer.writeFloat(30);
    writer.writeInt32(1);
    writer.writeInt16(1);
    writer.writeInt32(0x7EADBEEF);
    writeVec3Track(writer, {{0, {0, 0, 0}}, {10, {10, 20, 30}}});
    writeQuatTrack(writer, {{0, k_sixthTurn}});
    writer.writeInt32(2);
    writer.writeInt16(FTrackEvents::k_loopStart);
    writer.writeInt16(FTrackEvents::k_crossfadeFrames);
    writer.writeInt16(7);
    writer.writeInt16(9);
    addFile("byhand.anm", writer.take());
    FSkinAnimation& animation = load<FSkinAnimation>("byhand.anm");
    FSkeleton& skeleton = load<FSkeleton>("rig.skl", threeBones());

    ASSERT_EQ(animation.channelCount(), 1u);
    EXPECT_EQ(animation.frameCount(), 20);
    EXPECT_EQ(animation.events().value(FTrackEvents::k_loopStart), 7);
    EXPECT_EQ(animation.events().value(FTrackEvents::k_crossfadeFrames), 9);
    animation.evaluate(atFrame(5), skeleton);
    EXPECT_EQ(skeleton.bones()[1].position, (FVector3{5, 10, 15}));
    EXPECT_EQ(skeleton.bones()[1].rotation, k_sixthTurn);

    // No channels and no settings: a clip that moves nothing, read all the same.
    writer.writeFloat(12);
    writer.writeFloat(30);
    writer.writeInt32(0);
    writer.writeInt32(0);
    addFile("still.anm", writer.take());
    FSkinAnimation& still = load<FSkinAnimation>("still.anm");
    EXPECT_EQ(still.frameCount(), 12) << "not refused";
    EXPECT_EQ(still.channelCount(), 0u);
    skeleton.bones()[0].position = {4, 4, 4};
    still.evaluate(atFrame(3), skeleton);
    EXPECT_EQ(skeleton.bones()[0].position, (FVector3{4, 4, 4}));
}

// Written byte by byte: two header values, then the position track and the rotation track.
TEST_F(Animation, ReadsAModelsMotionAsItsPositionsThenItsRotations)
{
    LittleEndianWriter writer;
    writer.writeFloat(1);
    writer.writeFloat(2);
    writeVec3Track(writer, {{0, {0, 0, 0}}, {10, {10, 20, 30}}});
    writeQuatTrack(writer, {{0, {}}, {10, k_sixthTurn}});
    addFile("byhand.anm", writer.take());
    const FNodeAnimation& animation = load<FNodeAnimation>("byhand.anm");

    EXPECT_EQ(animation.worldMatrixAt(atFrame(5)).translation(), (FVector3{5, 10, 15}));
    const FMatrix4 world = animation.worldMatrixAt(atFrame(10));
    EXPECT_EQ(world.translation(), (FVector3{10, 20, 30}));
    const FVector3 turned = transformDirection({1, 0, 0}, world);
    EXPECT_NEAR(turned.x, 0.5f, 1e-6);
    EXPECT_NEAR(turned.y, 0.8660254f, 1e-6);
}

TEST_F(Animation, DoesNothingAfterADamagedFile)
{
    SkinAnimationFile skin;
    skin.tracks.push_back({.bone = 0});
    skin.tracks[0].position.add(0, {1, 2, 3});
    skin.events.events.push_back({FTrackEvents::k_loopStart, 4});
    FSkeleton& skeleton = load<FSkeleton>("rig.skl", threeBones());
    for (const Bytes& copy : damagedCopies(skin.write())) {
        addFile("short.anm", copy);
        FSkinAnimation& animation = *m_cache.createUnshared<FSkinAnimation>("short.anm");
        animation.evaluate(atFrame(0), skeleton);
        EXPECT_EQ(animation.channelCount(), 0u) << copy.size() << " bytes";
        EXPECT_EQ(skeleton.bones()[0].position, FVector3());
    }

    ModelAnimationFile node;
    node.position.add(0, {1, 2, 3});
    for (const Bytes& copy : damagedCopies(node.write())) {
        addFile("short.anm", copy);
        EXPECT_EQ(m_cache.createUnshared<FNodeAnimation>("short.anm")->worldMatrixAt(atFrame(0)), FMatrix4())
            << copy.size() << " bytes";
    }
    EXPECT_EQ(load<FSkinAnimation>("none.anm").channelCount(), 0u);
}

} // namespace
