#include "engine/AGEngine.h"
#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/formats/MaterialFile.h"
#include "engine/scene/AGAvatar.h"
#include "engine/scene/AGModel.h"
#include "support/Drawing.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int k_avatarCount = 6;
constexpr std::uint16_t k_boneCount = 32;
constexpr std::uint16_t k_verticesPerAvatar = 8000;
constexpr int k_clipFrames = 90;

SkeletonFile makeSkeleton()
{
    SkeletonFile skeleton;
    for (std::uint16_t bone = 0; bone < k_boneCount; ++bone)
        skeleton.bones.push_back({bone, {}, static_cast<std::uint16_t>(bone / 2)});
    return skeleton;
}

/// Every bone has a key on every frame.
SkinAnimationFile makeClip(float pace)
{
    SkinAnimationFile clip{.frameCount = k_clipFrames};
    for (std::uint16_t bone = 0; bone < k_boneCount; ++bone) {
        SkinAnimationFile::BoneTrack& track = clip.tracks.emplace_back(SkinAnimationFile::BoneTrack{bone});
        for (float frame = 0; frame <= k_clipFrames; ++frame) {
            track.position.add(frame, {0, 1, 0});
            track.rotation.add(frame, {0, 0, std::sin(frame * pace), std::cos(frame * pace)});
        }
    }
    return clip;
}

/// A third of the vertices each hang on one, two and three bones.
ModelFile makeBody()
{
    ModelFile body{.meshes = {{.material = "skin.mat"}}};
    for (std::uint16_t i = 0; i < k_verticesPerAvatar; ++i) {
        const auto bone = [i](int step) { return static_cast<std::uint16_t>((i / 100 + step) % k_boneCount); };
        body.positions.push_back({static_cast<float>(i % 7), static_cast<float>(i % 11), 1});
        body.normals.push_back({0, 0, 1});
        body.skin.push_back(
            {i, static_cast<std::uint16_t>(1 + i % 3), {bone(0), bone(1), bone(2)}, {0.5f, 0.3f, 0.2f}});
        body.meshes[0].vertexIndices.push_back(i);
    }
    // Next to nothing is rasterised, but all the vertices go to the device.
    body.meshes[0].triangleIndices = {0, 0, 0};
    return body;
}

/// Six avatars, all in a crossfade, should take less than an eighth of a 60 Hz frame: 2.08 ms.
void poseAndSkinSixAvatars(benchmark::State& state)
{
    TestContext game({.preparePlatform = drawOffscreen});
    game.addModule<FGraphModule>(std::make_unique<AGEngine>());
    game.startModules();
    game.addFile("rig.skl", makeSkeleton().write());
    game.addFile("slow.anm", makeClip(0.02f).write());
    game.addFile("fast.anm", makeClip(0.05f).write());
    game.addFile("body.mdl", makeBody().write());
    game.addFile("skin.mat", MaterialFile().write());

    AGResourceManager& resources = engine().resources();
    std::array<AGAvatar, k_avatarCount> avatars;
    for (AGAvatar& avatar : avatars) {
        avatar.setSkeleton(resources.load<AGSkin>("rig.skl"));
        avatar.loadPart("body.mdl", 0);
        avatar.playAnimationNow(resources.load<AGSkinAnimation>("slow.anm"));
        avatar.playAnimation(resources.load<AGSkinAnimation>("fast.anm"), 1e9f);
        avatar.show();
    }

    platform::DrawingDevice& device = *game.platform().drawingDevice;
    const auto runFrame = [&] {
        for (AGAvatar& avatar : avatars) {
            avatar.update(16);
            avatar.part(0)->update(16, {});
            avatar.part(0)->draw(device, {});
        }
    };
    runFrame();
    for ([[maybe_unused]] auto frame : state)
        runFrame();
}

} // namespace

BENCHMARK(poseAndSkinSixAvatars)->Unit(benchmark::kMillisecond);
