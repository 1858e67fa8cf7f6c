#include "EngineRig.h"

#include "engine/formats/LightFile.h"
#include "engine/formats/MaterialFile.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGScene.h"
#include "framework/core/Hash.h"
#include "framework/scene/formats/SkeletonFile.h"

EngineRig::EngineRig(const Options& options) : TestContext(options)
{
    addModule<FGraphModule>(std::make_unique<AGEngine>());
    startModules();
    add("rig.skl",
        SkeletonFile{{{hashName("Bone_COM")}, {hashName("Bone_Arm"), {}, 0}, {hashName("Bone_Eye"), {}, 0}}});
    add("sun.lgt", LightFile());
    add("front.cam", CameraFile{1, {{0}, {{0, 0, -10}}}, {{0}, {{0, 0, 0}}}, {{0}, {90}}});
    add("plain.mat", MaterialFile{.opacity = {{0}, {1}}});
}

void EngineRig::addMaterial(const std::string& name, const std::string& texture)
{
    add(name, MaterialFile{.opacity = {{0}, {1}}, .textures = {{texture}}});
}

FHandle<AGScene> EngineRig::makeScene(StageFile stage, const FRect& viewport)
{
    stage.lights = {"sun.lgt"};
    add("stage.scn", stage);
    const auto background = makeHandle<AGBackground>();
    background->load("stage.scn");
    background->showAll();

    const auto camera = engine().resources().load<AGCamera>("front.cam");
    camera->setViewport(viewport);
    camera->setProjection(static_cast<float>(viewport.width()), static_cast<float>(viewport.height()), 1, 5000);

    auto scene = makeHandle<AGScene>();
    scene->setBackground(background);
    scene->setCamera(camera);
    return scene;
}

platform::Picture EngineRig::show(AGScene& scene, int elapsedMs)
{
    scene.update(elapsedMs);
    return painter.paint([&](FRenderer& renderer) { scene.draw(*renderer.device()); });
}

ModelFile makeSquare(FVector3 center, float halfSide, std::optional<std::uint32_t> color)
{
    const float h = halfSide;
    ModelFile model{
        .positions = {{-h, h, 0}, {-h, -h, 0}, {h, -h, 0}, {h, h, 0}},
        .normals = std::vector<FVector3>(4, {0, 0, -1}),
        .coordinates = {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
        .meshes = {{ModelFile::k_textured, {0, 1, 2, 3}, {}, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}, "plain.mat"}}};
    model.localMatrix.setTranslation(center);
    if (color) {
        model.colors = {*color};
        model.meshes[0].colorIndices = {0, 0, 0, 0};
    }
    return model;
}

SkinAnimationFile makeSlide(std::initializer_list<std::uint16_t> bones, float from, float to, float frames)
{
    SkinAnimationFile clip{.frameCount = frames};
    for (const std::uint16_t bone : bones)
        clip.tracks.push_back({bone, {{0, frames}, {{from, 0, 0}, {to, 0, 0}}}});
    return clip;
}
