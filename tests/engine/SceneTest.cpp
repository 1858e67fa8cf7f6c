#include "EngineRig.h"
#include "engine/AGGraphicDevice.h"
#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/formats/LightFile.h"
#include "engine/formats/MaterialFile.h"
#include "engine/scene/AGAvatar.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGLight.h"
#include "engine/scene/AGModel.h"
#include "engine/scene/AGScene.h"
#include "framework/core/Hash.h"
#include "framework/graphics/Pictures.h"
#include "framework/media/image/ImageWriters.h"
#include "framework/scene/formats/TextureAnimFile.h"
#include "support/ForwardingDevice.h"

#include <numbers>

namespace {

constexpr std::uint32_t k_red = 0xFFFF0000, k_green = 0xFF00FF00, k_blue = 0xFF0000FF, k_dark = 0;

/// The offscreen device, counting the meshes that it is asked to draw, and keeping no copy when told.
class CountingDevice final : public ForwardingDevice {
public:
    int meshDraws = 0;
    bool keepsCopies = true;

    void drawMesh(const platform::Mesh& mesh, const platform::MeshState& state) override
    {
        ++meshDraws;
        ForwardingDevice::drawMesh(mesh, state);
    }
    std::uint64_t keepViewport() override { return keepsCopies ? ForwardingDevice::keepViewport() : 0; }
    bool canKeepViewport() override { return keepsCopies && ForwardingDevice::canKeepViewport(); }
};

/// One model whose meshes are the squares, each as `makeSquare` makes it, in the model's place.
ModelFile joined(const std::vector<ModelFile>& squares)
{
    ModelFile model;
    for (const ModelFile& square : squares) {
        ModelFile::Mesh mesh = square.meshes[0];
        const auto first = static_cast<std::uint16_t>(model.positions.size());
        for (std::uint16_t& index : mesh.vertexIndices)
            index = static_cast<std::uint16_t>(index + first);
        for (const FVector3& p : square.positions)
            model.positions.push_back(p + square.localMatrix.translation());
        model.normals.insert(model.normals.end(), square.normals.begin(), square.normals.end());
        if (!mesh.colorIndices.empty()) {
            for (std::uint16_t& index : mesh.colorIndices)
                index = static_cast<std::uint16_t>(model.colors.size());
            model.colors.push_back(square.colors[0]);
        }
        model.coordinates = square.coordinates;
        model.meshes.push_back(std::move(mesh));
    }
    return model;
}

/// Read back from the real device. At the origin one unit is 10 pixels, and the middle of the view is (100, 100).
class Scene : public testing::Test {
protected:
    /// A camera of the scene that pans 4 units to the right in 30 frames, at 90 degrees.
    FHandle<AGCamera> panCamera(AGScene& scene)
    {
        const auto camera = m_rig.make<AGCamera>(
            "pan.cam", CameraFile{30, {{0, 30}, {{0, 0, -10}, {4, 0, -10}}}, {{0, 30}, {{}, {4, 0, 0}}}, {{0}, {90}}});
        camera->setProjection(800, 600, 1, 5000);
        scene.setCamera(camera);
        return camera;
    }
    FHandle<AGScene> stageOf(const std::vector<ModelFile>& models, StageFile stage = {})
    {
        for (const ModelFile& model : models)
            m_rig.add(stage.models.emplace_back(std::to_string(stage.models.size()) + ".mdl"), model);
        return m_rig.makeScene(stage);
    }

    /// A square whose material flips through the sign's textures, a red and a green picture.
    ModelFile signBoard(const TextureAnimFile& sign)
    {
        m_rig.addFile("red.png", writePng(Bitmap({1, 1}, FColor::rgba(255, 0, 0))));
        m_rig.addFile("green.png", writePng(Bitmap({1, 1}, FColor::rgba(0, 255, 0))));
        m_rig.add("sign.tan", sign);
        m_rig.add("sign.mat",
                  MaterialFile{.opacity = {{0}, {1}}, .animations = {{"sign.tan", std::vector<AGTrackUV>(2)}}});
        ModelFile board = makeSquare({}, 8);
        board.meshes[0].material = "sign.mat";
        return board;
    }

    ModelFile texturedSquare(const std::string& texture, ByteView content)
    {
        m_rig.addFile(texture, content);
        m_rig.addMaterial(texture + ".mat", texture);
        ModelFile model = makeSquare({}, 8);
        model.meshes[0].material = texture + ".mat";
        return model;
    }

    /// A small square that the arm carries.
    static ModelFile partFile(float height, std::uint32_t color)
    {
        ModelFile model = makeSquare({}, 1, color);
        for (std::uint16_t i = 0; i < model.positions.size(); ++i) {
            model.positions[i].y += height;
            model.skin.push_back({i, 1, {1}});
        }
        return model;
    }
    FHandle<AGModel> makePart(float height, std::uint32_t color)
    {
        return m_rig.make<AGModel>("part.mdl", partFile(height, color));
    }

    FHandle<AGAvatar> makeAvatar(AGScene& scene, std::uint32_t upperColor = k_red)
    {
        auto avatar = makeHandle<AGAvatar>();
        avatar->attachPart(0, makePart(4, upperColor));
        avatar->setSkeleton(engine().resources().load<AGSkin>("rig.skl"));
        scene.addAvatar(avatar);
        avatar->attachPart(5, makePart(-4, k_green));
        avatar->playAnimationNow(m_rig.make<AGSkinAnimation>("slide.anm", makeSlide({1}, -5, 5)));
        avatar->show();
        return avatar;
    }

    /// A frame of the scene, on a blank picture or over a pixel drawn first, which leaves the copy unused.
    platform::Picture drawFrame(AGScene& scene, bool onBlank)
    {
        return m_rig.painter.paint([&](FRenderer& renderer) {
            if (!onBlank)
                renderer.fillRect(FColor::rgba(0, 0, 0), {790, 590, 800, 600});
            scene.draw(*renderer.device());
        });
    }

    CountingDevice* m_device = nullptr;
    EngineRig m_rig{{.preparePlatform = [this](platform::Platform& machine) {
        auto device = std::make_unique<CountingDevice>();
        m_device = device.get();
        machine.drawingDevice = std::move(device);
    }}};
};

TEST_F(Scene, AnAvatarMovesBetween2DLayersAndDisturbsNeither)
{
    ModelFile glow = texturedSquare("glow.png", writePng(Bitmap({4, 4}, FColor::rgba(0, 0, 64))));
    glow.meshes[0].blend = ModelFile::k_additive;
    glow.localMatrix.setTranslation({0, 0, 1});
    glow.transparent = true;
    m_rig.add("glow.mdl", glow);
    const auto scene = m_rig.makeScene({.models = {"glow.mdl"}}, {300, 50, 700, 250});
    const auto avatar = makeAvatar(*scene);
    const auto card = makeNoise({300, 30});

    for (const int x : {475, 500, 525}) {
        scene->update(250);
        const auto picture = m_rig.painter.paint([&](FRenderer& renderer) {
            renderer.fillRect(FColor::rgba(32, 32, 32), FRect::at({}, k_screenSize));
            renderer.begin3D({0, 0, 10, 10});
            scene->draw(*renderer.device());
            renderer.end3D();
            EXPECT_EQ(renderer.device()->viewport(), FRect::at({}, k_screenSize));
            renderer.drawImageAt(card, {250, 175});
        });
        EXPECT_THAT(picture.at(x, 110), hasColor(0xFF4040)); // Its own colour, and half of half the ambient light.
        EXPECT_THAT(picture.at(x + 12, 110), hasColor(0x202060));
        EXPECT_THAT(picture.at(x, 60), hasColor(0x202020));
        EXPECT_EQ(countWrong(picture, FRect::at({250, 175}, {300, 30}), placedAt(card, {250, 175})), 0);
    }
}

TEST_F(Scene, ChangingAPartChangesOnlyThatPart)
{
    const auto scene = m_rig.makeScene();
    auto avatar = makeAvatar(*scene);
    const auto before = m_rig.show(*scene, 500);
    avatar->attachPart(5, makePart(-4, k_blue));
    const auto after = m_rig.show(*scene);
    EXPECT_THAT(after.at(100, 140), hasColor(0x4040FF));
    EXPECT_EQ(countWrong(after, {0, 0, 200, 200}, [&](int x, int y) { return FColor::fromArgb(before.at(x, y)); }),
              400);

    avatar->hidePart(0);
    EXPECT_THAT(m_rig.show(*scene).at(100, 60), hasColor(k_dark));
    avatar->showPart(0);
    EXPECT_THAT(m_rig.show(*scene).at(100, 60), hasColor(0xFF4040));

    // A part loaded from its file waits to be shown, alone or with all the others.
    m_rig.add("badge.mdl", partFile(0, k_blue));
    avatar->loadPart("badge.mdl", 7);
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_dark));
    avatar->showPart(7);
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0x4040FF));
    avatar->hidePart(7);
    avatar->show();
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0x4040FF));
    // A part taken off leaves the scene, also one that someone else still holds.
    const FHandle<AGModel> badge = avatar->part(7);
    avatar->removePart(7);
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_dark));

    // Its parts leave the scene with it, also one that someone else still holds.
    const FHandle<AGModel> kept = avatar->part(5);
    avatar.reset();
    EXPECT_THAT(m_rig.show(*scene).at(100, 140), hasColor(k_dark));
}

TEST_F(Scene, AHiddenFigureHidesAllItsPartsAndThoseAttachedMeanwhile)
{
    const auto scene = m_rig.makeScene();
    const auto avatar = makeAvatar(*scene);
    avatar->attachPart(AGAvatar::k_partCount - 1, makePart(0, k_blue));
    m_rig.show(*scene, 500);
    avatar->hide();
    avatar->attachPart(5, makePart(-4, k_blue));
    const auto hidden = m_rig.show(*scene);
    for (const int y : {60, 100, 140})
        EXPECT_THAT(hidden.at(100, y), hasColor(k_dark)) << y;

    avatar->show();
    const auto shown = m_rig.show(*scene);
    EXPECT_THAT(shown.at(100, 100), hasColor(0x4040FF));
    EXPECT_THAT(shown.at(100, 140), hasColor(0x4040FF));
}

TEST_F(Scene, AFigureStandsOnAMarkerAsItIsTurnedAndStaysPutForOneTheStageLacks)
{
    ModelFile marker = makeSquare({}, 1);
    marker.localMatrix.m = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 3, 0, 2, 1};
    const auto scene = stageOf({marker});
    const auto avatar = makeAvatar(*scene);
    avatar->placeAtMarker(scene, "0.mdl");
    EXPECT_EQ(avatar->rootMatrix(), marker.localMatrix);
    avatar->placeAtMarker(scene, "no marker");
    EXPECT_EQ(avatar->rootMatrix(), marker.localMatrix);
}

TEST_F(Scene, AnAvatarAddedAgainOrToAnotherSceneMovesOnOnceAFrameAndOnlyThere)
{
    // The arm slides 10 units a second from 5 units to the left, and a unit is 10 pixels: a quarter of a second in,
    // the upper part is 25 pixels to the left of the middle.
    const auto first = m_rig.makeScene(), second = m_rig.makeScene();
    const auto avatar = makeAvatar(*first);
    first->addAvatar(avatar);
    const auto quarter = m_rig.show(*first, 250);
    EXPECT_THAT(quarter.at(75, 60), hasColor(0xFF4040));
    EXPECT_THAT(quarter.at(100, 60), hasColor(k_dark));

    second->addAvatar(avatar);
    first->update(250);
    const auto left = m_rig.painter.paint([&](FRenderer& renderer) { first->draw(*renderer.device()); });
    EXPECT_THAT(left.at(75, 60), hasColor(k_dark));
    EXPECT_THAT(left.at(100, 60), hasColor(k_dark));
    const auto half = m_rig.show(*second, 250);
    EXPECT_THAT(half.at(75, 60), hasColor(k_dark));
    EXPECT_THAT(half.at(100, 60), hasColor(0xFF4040));
}

TEST_F(Scene, AClearedSceneForgetsItsFiguresCameraAndLightButKeepsItsStage)
{
    const auto scene = m_rig.makeScene();
    const auto avatar = makeAvatar(*scene);
    const FHandle<AGBackground> stage = scene->background();
    scene->clear();
    scene->update(500);
    EXPECT_EQ(avatar->controller(AGAvatar::k_bodyLayer).time(), 0);
    EXPECT_EQ(scene->background(), stage);
    EXPECT_FALSE(scene->camera());
    EXPECT_FALSE(scene->light());
}

TEST_F(Scene, AClearedStageIsNoLongerDrawn)
{
    const auto scene = stageOf({makeSquare({}, 2, k_red)});
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_red));
    // Also a model that someone else still holds.
    const FHandle<AGModel> kept = scene->background()->models()[0];
    scene->background()->clear();
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_dark));
}

/// The first of a stage's lights is the one that its figures are lit by.
TEST_F(Scene, AStageLightsItsFiguresByItsFirstLight)
{
    m_rig.add("warm.lgt", LightFile{.diffuse = {1, 0.5f, 0}});
    m_rig.add("lights.scn", StageFile{.lights = {"warm.lgt", "sun.lgt"}});
    const auto stage = makeHandle<AGBackground>();
    stage->load("lights.scn");
    const auto scene = makeHandle<AGScene>();
    scene->setBackground(stage);
    EXPECT_EQ(scene->light(), engine().resources().load<AGLight>("warm.lgt"));
}

/// A mesh that keeps the vertices that it is made with and moved to, and draws nothing.
class KeptMesh final : public platform::Mesh {
public:
    std::vector<platform::MeshVertex> vertices;
    int positionRewrites = 0;

    void rewrite(std::span<const platform::MeshVertex> moved) override { vertices.assign(moved.begin(), moved.end()); }
    void rewritePositions(const std::function<void(std::span<platform::MeshVertex>)>& write) override
    {
        ++positionRewrites;
        write(vertices);
    }
};

class KeepingDevice final : public ForwardingDevice {
public:
    std::vector<KeptMesh*> meshes;

    std::unique_ptr<platform::Mesh> createMesh(std::span<const platform::MeshVertex> vertices,
                                               std::span<const std::uint16_t>) override
    {
        auto mesh = std::make_unique<KeptMesh>();
        mesh->vertices.assign(vertices.begin(), vertices.end());
        meshes.push_back(mesh.get());
        return mesh;
    }
};

/// Though the two skeletons have been posed as often.
TEST_F(Scene, AModelGivenAnotherSkeletonFollowsThatOne)
{
    const auto scene = stageOf({partFile(0, k_red)});
    AGModel& model = *scene->background()->models()[0];
    const auto expectAt = [&](float x) {
        const platform::Picture picture = m_rig.show(*scene);
        EXPECT_THAT(picture.at(100 + static_cast<int>(10 * x), 100), hasColor(k_red)) << x;
        EXPECT_THAT(picture.at(100 - static_cast<int>(10 * x), 100), hasColor(k_dark)) << x;
    };
    FHandle<AGSkin> skeleton;
    for (const float x : {-5.0f, 5.0f}) {
        skeleton = engine().resources().load<AGSkin>("rig.skl");
        skeleton->setPose(1, {.position = {x, 0, 0}});
        model.setSkeleton(skeleton);
        expectAt(x);
    }
    // Posed again as it was, the skeleton is not computed again, and the model stays; moved, it follows.
    for (const float x : {5.0f, -5.0f}) {
        skeleton->setPose(1, {.position = {x, 0, 0}});
        expectAt(x);
    }
}

/// Each vertex of a skinned model's meshes takes the position and the normal of the point that it names, in whatever
/// order and however many meshes share a point, and keeps its own texture coordinates and colour.
TEST_F(Scene, SkinnedMeshesTakeTheirPointsPositionsAndNormals)
{
    ModelFile model;
    for (std::uint16_t i = 0; i < 5; ++i) {
        model.positions.push_back({static_cast<float>(i), 2.0f * i, -1.0f * i});
        model.normals.push_back(normalize({1, static_cast<float>(i), 2}));
        model.skin.push_back({i, 1, {static_cast<std::uint16_t>(i % 2)}});
    }
    model.colors = {0xFF102030, 0xFF405060};
    model.coordinates = {{0.25f, 0.5f}, {0.75f, 1}};
    model.meshes.push_back({.blend = ModelFile::k_untextured,
                            .vertexIndices = {4, 0, 2},
                            .colorIndices = {1, 0, 1},
                            .coordinateIndices = {0, 1, 1},
                            .triangleIndices = {0, 1, 2},
                            .material = "plain.mat"});
    model.meshes.push_back({.blend = ModelFile::k_untextured,
                            .vertexIndices = {2, 3, 1, 4},
                            .triangleIndices = {0, 1, 2, 0, 2, 3},
                            .material = "plain.mat"});
    const auto figure = m_rig.make<AGModel>("five.mdl", model);
    const auto skeleton = engine().resources().load<AGSkin>("rig.skl");
    figure->setSkeleton(skeleton);
    KeepingDevice device;

    const float half = std::sqrt(0.5f);
    for (const FVector3 slide : {FVector3{}, FVector3{3, -1, 0.5f}}) {
        skeleton->setPose(1, {{0, half, 0, half}, slide});
        skeleton->update(0);
        figure->prepare(device);
        AGVertexBuffer pool(model);
        pool.skin(*skeleton);
        ASSERT_EQ(device.meshes.size(), 2u);
        for (std::size_t m = 0; m < 2; ++m) {
            const ModelFile::Mesh& record = model.meshes[m];
            const std::vector<platform::MeshVertex>& vertices = device.meshes[m]->vertices;
            ASSERT_EQ(vertices.size(), record.vertexIndices.size());
            for (std::size_t v = 0; v < vertices.size(); ++v) {
                SCOPED_TRACE(testing::Message() << "mesh " << m << ", vertex " << v);
                const AGVertexBuffer::Point& point = pool.points()[record.vertexIndices[v]];
                EXPECT_EQ(vertices[v].position, toDevice(point.position));
                EXPECT_EQ(vertices[v].normal, toDevice(point.normal));
                EXPECT_EQ(vertices[v].color, m == 0 ? model.colors[record.colorIndices[v]] : 0xFFFFFFFF);
                EXPECT_EQ(vertices[v].uv, m == 0 ? model.coordinates[record.coordinateIndices[v]] : FPointF{});
            }
        }
    }
}

/// A figure whose clip stands still, as under a pause, poses every bone again as it was on every update: its points
/// are skinned again, and its meshes' vertices written to the device, only once a bone moves.
TEST_F(Scene, AFigureHeldStillIsNotSkinnedAgain)
{
    const auto scene = m_rig.makeScene();
    const auto avatar = makeAvatar(*scene);
    KeepingDevice device;
    const auto rewrites = [&](int elapsedMs) {
        scene->update(elapsedMs);
        avatar->part(0)->prepare(device);
        avatar->part(5)->prepare(device);
        int count = 0;
        for (KeptMesh* mesh : device.meshes)
            count += std::exchange(mesh->positionRewrites, 0);
        return count;
    };
    rewrites(250);
    ASSERT_EQ(device.meshes.size(), 2u);
    const std::vector<platform::MeshVertex> moved = device.meshes[0]->vertices;
    struct Case {
        int elapsedMs;
        int rewrites;
    };
    for (const auto [elapsedMs, wanted] : {Case{0, 0}, Case{0, 0}, Case{250, 2}, Case{0, 0}}) {
        SCOPED_TRACE(elapsedMs);
        EXPECT_EQ(rewrites(elapsedMs), wanted);
    }
    EXPECT_NE(device.meshes[0]->vertices[0].position, moved[0].position);
}

TEST_F(Scene, AFigureWhollyOutsideTheViewIsNotDrawn)
{
    const auto scene = m_rig.makeScene();
    const auto avatar = makeAvatar(*scene);
    // Its parts are squares of two units, skinned 2.5 units to the right of where it stands; the view is 20 wide.
    m_rig.show(*scene, 750);
    struct Case {
        float x;
        int draws;
        FPoint where; ///< A pixel of the upper part's row, and its colour.
        std::uint32_t seen;
    };
    for (const auto [x, draws, where, seen] :
         {Case{0, 2, {125, 60}, 0xFF4040}, Case{7.5f, 2, {197, 60}, 0xFF4040}, Case{9, 0, {197, 60}, k_dark},
          Case{-12.5f, 2, {3, 60}, 0xFF4040}, Case{-30, 0, {3, 60}, k_dark}, Case{30, 0, {197, 60}, k_dark}}) {
        SCOPED_TRACE(x);
        avatar->setPosition({x, 0, 0});
        m_device->meshDraws = 0;
        const auto picture = m_rig.show(*scene);
        EXPECT_EQ(m_device->meshDraws, draws);
        EXPECT_THAT(picture.at(where.x, where.y), hasColor(seen));
    }

    // Nor is one whose bones take it all away but for points that no bone moves.
    ModelFile figure = joined({makeSquare({}, 1, k_green), makeSquare({}, 1, k_red)});
    for (std::uint16_t i = 0; i < 4; ++i)
        figure.skin.push_back({i, 1, {1}});
    m_rig.add("away.anm", makeSlide({1}, 30, 30));
    const auto stage = stageOf({figure}, {.skinnedModels = {{"0.mdl", "rig.skl", "away.anm"}}});
    EXPECT_THAT(m_rig.show(*stage).at(100, 100), hasColor(k_red));
}

TEST_F(Scene, AHiddenModelHasItsBuffersMadeAtTheFirstDrawButIsNotDrawn)
{
    const auto scene = stageOf({makeSquare({}, 1, k_red), makeSquare({}, 2, k_green)});
    AGModel& hidden = *scene->background()->models()[1];
    hidden.setVisible(false);
    m_device->meshDraws = 0;
    EXPECT_THAT(m_rig.show(*scene).at(100, 85), hasColor(k_dark));
    EXPECT_EQ(m_device->meshDraws, 1);
    EXPECT_TRUE(hidden.meshes()[0].hasBuffers());
}

TEST_F(Scene, TransparentModelsAreDrawnLastAndFarthestFirst)
{
    // Behind the blue one, the yellow one is hidden whatever the order.
    ModelFile near = makeSquare({0, 0, -1}, 2, 0x80FF0000), far = makeSquare({0, 0, 1}, 2, 0x8000FF00),
              hidden = makeSquare({0, 0, 2.5f}, 2, 0x80FFFF00);
    near.transparent = far.transparent = hidden.transparent = true;
    ModelFile turnedAway = makeSquare({0, 0, -2}, 2, 0xFFFFFFFF);
    std::ranges::reverse(turnedAway.meshes[0].triangleIndices);
    const auto scene = stageOf({near, far, makeSquare({0, 0, 3}, 2, 0xFFFFFFFF), makeSquare({0, 0, 2}, 2, k_blue),
                                makeSquare({0, 0, -3}, 2, 0x00FFFFFF), turnedAway, hidden});
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0x804040));
}

TEST_F(Scene, OpaqueModelsAtOneDepthAreDrawnInTheirOrderTheLastOnTop)
{
    for (const auto& [first, last] : {std::pair{k_red, k_green}, {k_green, k_red}})
        EXPECT_THAT(m_rig.show(*stageOf({makeSquare({}, 2, first), makeSquare({}, 2, last)})).at(100, 100),
                    hasColor(last));
    // Also among more than a few.
    std::vector<ModelFile> many(40, makeSquare({}, 2, k_red));
    many.back() = makeSquare({}, 2, k_green);
    EXPECT_THAT(m_rig.show(*stageOf(many)).at(100, 100), hasColor(k_green));

    // The last model takes the place of one that is removed.
    const auto scene = stageOf({makeSquare({}, 2, k_red), makeSquare({}, 2, k_green), makeSquare({}, 2, k_blue)});
    scene->removeModel(scene->background()->models()[0]);
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_green));

    // A stage comes after the models that the scene has already.
    const auto blue = m_rig.make<AGModel>("blue.mdl", makeSquare({}, 2, k_blue));
    blue->setVisible(true);
    const auto mixed = makeHandle<AGScene>();
    mixed->setCamera(scene->camera());
    mixed->addModel(blue);
    mixed->setBackground(stageOf({makeSquare({}, 2, k_red)})->background());
    EXPECT_THAT(m_rig.show(*mixed).at(100, 100), hasColor(k_red));
}

TEST_F(Scene, EachViewClearsTheDepthOfItsOwnRectangle)
{
    const auto first = stageOf({makeSquare({0, 0, -5}, 9, k_red)});
    const auto second = stageOf({makeSquare({0, 0, 5}, 99, k_green)});
    second->camera()->setViewport({50, 20, 150, 120});
    second->update(0);
    first->update(0);
    const auto picture = m_rig.painter.paint([&](FRenderer& renderer) {
        first->draw(*renderer.device());
        second->draw(*renderer.device());
    });
    EXPECT_THAT(picture.at(50, 20), hasColor(k_green));
    EXPECT_THAT(picture.at(149, 119), hasColor(k_green));
    EXPECT_THAT(picture.at(149, 120), hasColor(k_red));
}

TEST_F(Scene, OnlyWhatLiesBetweenTheNearAndTheFarPlaneIsDrawn)
{
    // "front.cam" stands at z = -10 with its planes 1 and 5000 away; each square covers some pixels in the middle.
    struct Case {
        float z, halfSide;
        std::uint32_t seen;
    };
    for (const auto& [z, halfSide, seen] :
         {Case{-9.5f, 0.05f, k_dark}, Case{-8.5f, 0.1f, k_red}, Case{4989, 500, k_red}, Case{4991, 500, k_dark}}) {
        SCOPED_TRACE(z);
        EXPECT_THAT(m_rig.show(*stageOf({makeSquare({0, 0, z}, halfSide, k_red)})).at(100, 100), hasColor(seen));
    }
}

TEST_F(Scene, WithoutACameraTheModelsAreSeenAsTheFlatScreenIs)
{
    // No view, and the screen's own projection across the viewport: in a whole screen a unit is a pixel, upwards from
    // the bottom-left corner, and only depths from -1 to 1 show. Nor is the depth cleared, which a near square of a
    // view drawn first leaves.
    const auto scene = stageOf({makeSquare({200, 450, 0}, 50, k_red), makeSquare({600, 150, 2}, 50, k_green),
                                makeSquare({200, 150, -0.9f}, 50, k_blue)});
    scene->setCamera(nullptr);
    const auto near = stageOf({makeSquare({0, 0, -8.5f}, 1, k_blue)});
    near->update(0);
    scene->update(0);
    const auto whole = m_rig.painter.paint([&](FRenderer& renderer) { scene->draw(*renderer.device()); });
    EXPECT_THAT(whole.at(152, 102), hasColor(k_red));
    EXPECT_THAT(whole.at(247, 197), hasColor(k_red));
    EXPECT_THAT(whole.at(147, 150), hasColor(k_dark));
    EXPECT_THAT(whole.at(200, 203), hasColor(k_dark));
    EXPECT_THAT(whole.at(600, 450), hasColor(k_dark));
    EXPECT_THAT(whole.at(200, 450), hasColor(k_blue));

    const auto quarter = m_rig.painter.paint([&](FRenderer& renderer) {
        renderer.begin3D({400, 300, 800, 600});
        scene->draw(*renderer.device());
        renderer.end3D();
    });
    EXPECT_THAT(quarter.at(500, 375), hasColor(k_red));
    EXPECT_THAT(quarter.at(200, 150), hasColor(k_dark));

    const auto behind = m_rig.painter.paint([&](FRenderer& renderer) {
        near->draw(*renderer.device());
        renderer.device()->setViewport(FRect::at({}, k_screenSize));
        scene->draw(*renderer.device());
    });
    EXPECT_THAT(behind.at(160, 120), hasColor(k_blue));
    EXPECT_THAT(behind.at(200, 150), hasColor(k_red));
}

TEST_F(Scene, OnlyModelsWithALightAreLit)
{
    const auto scene = stageOf({makeSquare({}, 0.5f)});
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0xFFFFFF));

    // The square is 10 units from the camera, which the lights are placed by. A quarter is always there.
    const FVector3 dim{0.002f, 0, 0};
    const std::pair<LightFile, std::uint32_t> cases[] = {
        {{.diffuse = {1, 0.5f, 0}}, 0xC08040},
        {{.direction = {0, std::sqrt(3.f), 1}}, 0x808080},
        {{.direction = {0, 0, -1}, .ambient = {0, 0, 1}}, 0x4040C0},
        {{.type = LightFile::k_point, .range = 5, .diffuse = dim}, 0x734040},
        {{.type = LightFile::k_point, .range = 3, .diffuse = dim}, 0x404040},
        {{.type = LightFile::k_spot, .innerCone = 20, .outerCone = 40, .range = 5, .diffuse = dim}, 0x734040},
        {{.type = LightFile::k_spot, .outerCone = 40, .range = 5, .direction = {1, 0, 1}, .diffuse = dim}, 0x404040},
        // Turned 15 degrees, between the halves of the cones: (cos 15 - cos 20) / (cos 10 - cos 20) of the light.
        {{.type = LightFile::k_spot,
          .innerCone = 20,
          .outerCone = 40,
          .range = 5,
          .direction = {std::sin(15 * k_radiansPerDegree), 0, std::cos(15 * k_radiansPerDegree)},
          .diffuse = dim},
         0x5D4040},
    };
    for (int count = 0; const auto& [light, color] : cases) {
        scene->background()->models()[0]->setLight(m_rig.make<AGLight>(std::to_string(++count) + ".lgt", light));
        EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(color)) << count;
    }
}

/// The file has a range and cones for every kind; a point light has no cones, and a directional light no range or
/// attenuation either.
TEST_F(Scene, ALightTakesWhatItsKindUses)
{
    struct Case {
        LightFile::Type type;
        float range, attenuation, innerCone, outerCone;
    };
    const float degree = 0.017453292f;
    for (const auto& [type, range, attenuation, innerCone, outerCone] :
         {Case{LightFile::k_spot, 1250, 0.0005f, 20 * degree, 40 * degree},
          Case{LightFile::k_point, 1250, 0.0005f, 0, 0}, Case{LightFile::k_directional, 0, 0, 0, 0}}) {
        SCOPED_TRACE(type);
        const platform::Light& light =
            m_rig
                .make<AGLight>(std::to_string(type) + ".lgt",
                               LightFile{.type = type, .innerCone = 20, .outerCone = 40, .range = 500})
                ->light();
        EXPECT_EQ(light.kind, static_cast<platform::Light::Kind>(type));
        EXPECT_EQ(light.range, range);
        EXPECT_EQ(light.attenuation, attenuation);
        EXPECT_EQ(light.innerCone, innerCone);
        EXPECT_EQ(light.outerCone, outerCone);
    }
}

TEST_F(Scene, ALightTakenAwayLeavesTheModelUnlitAndAPointLightLightsLessFartherAway)
{
    const auto scene = stageOf({makeSquare({}, 0.5f)});
    AGModel& model = *scene->background()->models()[0];
    model.setLight(m_rig.make<AGLight>("red.lgt", LightFile{.diffuse = {1, 0, 0}}));
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0xC04040));
    model.setLight(nullptr);
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0xFFFFFF));

    // Beside the camera, x units to the right of the line of sight: the square is d = sqrt(x * x + 100) away, which
    // leaves 20 / (d * d) of red over the quarter of ambient light; beyond 12.5 units nothing.
    const FVector3 dim{0.002f, 0, 0};
    for (const auto& [x, color] : {std::pair{0.f, 0x734040u}, {6.f, 0x654040u}, {8.f, 0x404040u}}) {
        model.setLight(m_rig.make<AGLight>(
            fmt::format("point{}.lgt", x),
            LightFile{.type = LightFile::k_point, .range = 5, .position = {x, 0, 0}, .diffuse = dim}));
        EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(color)) << x;
    }
}

TEST_F(Scene, ColoursAndLightAreTakenAtTheCornersAndBlendedBetweenThem)
{
    // Red, green, blue and white from the top left corner round, across the pixels 20 to 180: the two triangles meet
    // on the line from the top left to the bottom right.
    ModelFile square = makeSquare({}, 8);
    square.colors = {k_red, k_green, k_blue, 0xFFFFFFFF};
    square.meshes[0].colorIndices = {0, 1, 2, 3};
    const auto scene = stageOf({square});
    const platform::Picture picture = m_rig.show(*scene);
    EXPECT_THAT(picture.at(100, 100), hasColor(0x800080));
    EXPECT_THAT(picture.at(20, 100), hasColor(0x808000));
    EXPECT_THAT(picture.at(179, 100), hasColor(0x8080FF));

    // A point light near the middle that does not reach the corners leaves all of it in the ambient light.
    scene->background()->models()[0]->setLight(m_rig.make<AGLight>(
        "near.lgt", LightFile{.type = LightFile::k_point, .range = 5, .diffuse = {0.002f, 0.002f, 0.002f}}));
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0x404040));
}

/// A lit model that its matrix stretches, shears or mirrors is lit as it would be if it had been modelled so: its
/// normals go by the inverse of the matrix, transposed, and stay square to its surface.
TEST_F(Scene, AStretchedModelIsLitAsItsSurfaceFaces)
{
    FMatrix4 stretch, shear, mirror;
    stretch[0] = mirror[0] = 3;
    shear[4] = 1.5f;
    mirror[10] = -1;
    const std::pair<FMatrix4, FVector3> cases[] = {
        {stretch, {0.6f, 0.3f, -0.8f}}, {shear, {0.6f, 0.3f, -0.8f}}, {mirror, {0.6f, 0.3f, 0.8f}}};
    for (int count = 0; const auto& [matrix, normal] : cases) {
        SCOPED_TRACE(++count);
        ModelFile placed = makeSquare({}, 0.5f);
        placed.normals.assign(4, normalize(normal));
        placed.localMatrix = matrix;
        ModelFile modelled = makeSquare({}, 0.5f);
        for (FVector3& p : modelled.positions)
            p = transformPoint(p, matrix);
        const FMatrix4 inverse = invert(matrix);
        const auto row = [&](std::size_t i) {
            return FVector3{inverse[4 * i], inverse[4 * i + 1], inverse[4 * i + 2]};
        };
        modelled.normals.assign(4, normalize({dot(row(0), normal), dot(row(1), normal), dot(row(2), normal)}));

        std::vector<std::uint32_t> colors;
        for (const ModelFile& model : {placed, modelled}) {
            const auto scene = stageOf({model});
            scene->background()->models()[0]->setLight(engine().resources().load<AGLight>("sun.lgt"));
            colors.push_back(m_rig.show(*scene).at(100, 100) & 0xFFFFFF);
        }
        EXPECT_EQ(colors[0], colors[1]);
        EXPECT_GT(colors[0], 0x505050u); // More than the ambient light.
    }
}

TEST_F(Scene, OnlyALitMeshWithoutVertexColoursTakesTheOpacityOfItsMaterial)
{
    // Half of a white light's three quarters over the blue behind. Vertex colours, whose alpha is whole, take the
    // place of the material's half in the direct light. The material keeps the opacity of its track's frame 0.
    m_rig.add("half.mat", MaterialFile{.opacity = {{0, 10}, {0.5f, 1}}});
    const auto seen = [&](bool lit, std::optional<std::uint32_t> color) {
        ModelFile glass = makeSquare({}, 2, color);
        glass.meshes[0].material = "half.mat";
        glass.transparent = true;
        const auto scene = stageOf({glass, makeSquare({0, 0, 1}, 4, k_blue)});
        if (lit)
            scene->background()->models()[0]->setLight(m_rig.make<AGLight>("white.lgt", LightFile()));
        return m_rig.show(*scene).at(100, 100);
    };
    EXPECT_THAT(seen(true, {}), hasColor(0x6060E0));
    EXPECT_THAT(seen(false, {}), hasColor(0xFFFFFF));
    EXPECT_THAT(seen(true, 0xFF808080), hasColor(0xC0C0C0));
}

TEST_F(Scene, AMirroredModelTurnsItsFacesAwayButOneTurnedHalfwayRoundDoesNot)
{
    FMatrix4 mirrored, turned;
    mirrored[0] = -1;
    turned[0] = turned[5] = -1;
    for (const auto& [matrix, color] : {std::pair{mirrored, k_dark}, {turned, k_red}}) {
        ModelFile square = makeSquare({}, 2, k_red);
        square.localMatrix = matrix;
        EXPECT_THAT(m_rig.show(*stageOf({square})).at(100, 100), hasColor(color)) << color;
    }
}

TEST_F(Scene, BlendModesChooseTextureAlphaAndCoordinates)
{
    ModelFile model = texturedSquare("quarters.png", writePng(toBitmap(makeQuarters({64, 64})->pixelData())));
    model.colors = {0x80FFFFFF};
    model.meshes[0].colorIndices = {0, 0, 0, 0};
    model.normals.assign(4, {0.6f, -0.6f, -0.5f});
    const std::pair<ModelFile::Blend, std::uint32_t> topLeft[] = {{ModelFile::k_untextured, 0x808080},
                                                                  {ModelFile::k_textured, 0x800000},
                                                                  {ModelFile::k_textureAlpha, 0xFF0000},
                                                                  {ModelFile::k_sphereMap, 0x808080},
                                                                  {ModelFile::k_twoCoordinates, 0x808080}};
    for (const auto& [blend, color] : topLeft) {
        model.meshes[0].blend = blend;
        EXPECT_THAT(m_rig.show(*stageOf({model})).at(60, 60), hasColor(color)) << blend;
    }
}

TEST_F(Scene, ATextureRepeatsBeyondItsEdges)
{
    // Coordinates from 0 to 2 show the quarters twice across the square, which covers pixels 20 to 180.
    ModelFile model = texturedSquare("quarters.png", writePng(toBitmap(makeQuarters({64, 64})->pixelData())));
    for (FPointF& coordinates : model.coordinates)
        coordinates = {2 * coordinates.x, 2 * coordinates.y};
    const platform::Picture picture = m_rig.show(*stageOf({model}));
    const std::pair<FPoint, std::uint32_t> cases[] = {{{30, 30}, k_red},     {{70, 30}, k_green}, {{110, 30}, k_red},
                                                      {{150, 30}, k_green},  {{110, 110}, k_red}, {{30, 150}, k_blue},
                                                      {{150, 150}, 0xFFFFFF}};
    for (const auto& [at, color] : cases)
        EXPECT_THAT(picture.at(at.x, at.y), hasColor(color)) << at.x << ", " << at.y;
}

TEST_F(Scene, TheClearPartsOfATextureShowWhatLiesBehindThem)
{
    // Only the texel in one corner may be clear. Each texel covers 40 by 40 pixels, and the white shows through it.
    const std::array middles{FPoint{40, 40}, FPoint{160, 40}, FPoint{40, 160}, FPoint{160, 160}};
    for (const int alpha : {255, 128, 0}) {
        Bitmap red({4, 4}, FColor::rgba(255, 0, 0));
        red.at(3, 3) = FColor::rgba(255, 0, 0, alpha);
        const auto scene = stageOf({texturedSquare(std::to_string(alpha) + ".png", writePng(red))});
        const auto picture = m_rig.painter.paint([&](FRenderer& renderer) {
            renderer.fillRect(k_white, {0, 0, 200, 200});
            scene->update(0);
            scene->draw(*renderer.device());
        });
        std::vector<int> white;
        for (const FPoint at : middles)
            white.push_back(FColor::fromArgb(picture.at(at.x, at.y)).g);
        std::ranges::sort(white);
        EXPECT_THAT(white,
                    testing::ElementsAre(0, 0, 0, testing::AllOf(testing::Ge(245 - alpha), testing::Le(255 - alpha))))
            << alpha;
    }
}

TEST_F(Scene, PalettePicturesHaveAllTheirLevelsAndCanBeRecolored)
{
    for (const bool compressed : {false, true}) {
        const std::string name = compressed ? "packed" : "plain";
        const PictureFile picture{{256, 256}, compressed, Bytes(256 * 256, 1), {{{}, {255, 0, 0}}}};
        ModelFile model = texturedSquare(name + ".pic", picture.write());
        model.localMatrix.setTranslation({0, 0, 200});
        const auto scene = stageOf({model});
        EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_red));

        m_rig.add("blue.pal", PaletteFile{{{{}, {0, 0, 255}}}});
        AGMaterial& material = scene->background()->models()[0]->meshes()[0].material();
        EXPECT_FALSE(material.texture()->openPalettized(name + ".png", "missing.pal"));
        EXPECT_TRUE(material.texture()->openPalettized(name + ".png", "blue.pal"));
        EXPECT_FALSE(material.texture()->openPalettized(name + ".png", "blue.pal"));
        material.requestReload();
        EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_blue));

        // The next waits for the next request.
        m_rig.add("green.pal", PaletteFile{{{{}, {0, 255, 0}}}});
        EXPECT_TRUE(material.texture()->openPalettized(name + ".png", "green.pal"));
        EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_blue));
        material.requestReload();
        EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(k_green));
    }
}

TEST_F(Scene, AMaterialOfTwoTexturesIsDrawnWithTheFirst)
{
    m_rig.addFile("red.png", writePng(Bitmap({1, 1}, FColor::rgba(255, 0, 0))));
    m_rig.addFile("green.png", writePng(Bitmap({1, 1}, FColor::rgba(0, 255, 0))));
    m_rig.add("two.mat", MaterialFile{.opacity = {{0}, {1}}, .textures = {{"red.png"}, {"green.png"}}});
    ModelFile model = makeSquare({}, 8);
    model.meshes[0].material = "two.mat";
    EXPECT_THAT(m_rig.show(*stageOf({model})).at(100, 100), hasColor(k_red));
}

TEST_F(Scene, APalettePictureShowsItsRowsTopFirstAndItsColoursInTheirPlaces)
{
    // Quarters of red, green, blue and white, from the top left: four texels a side, or eight for one kept as DXT1,
    // whose blocks each hold one colour.
    const Palette palette{{{}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};
    for (const int side : {4, 8}) {
        PictureFile picture{{side, side}, side == 8, {}, palette};
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.indices.push_back(static_cast<std::uint8_t>(1 + (x >= side / 2) + 2 * (y >= side / 2)));
        const platform::Picture shown =
            m_rig.show(*stageOf({texturedSquare(fmt::format("quarters{}.pic", side), picture.write())}));
        const std::pair<FPoint, std::uint32_t> quarters[] = {
            {{60, 60}, k_red}, {{140, 60}, k_green}, {{60, 140}, k_blue}, {{140, 140}, 0xFFFFFF}};
        for (const auto& [at, color] : quarters)
            EXPECT_THAT(shown.at(at.x, at.y), hasColor(color)) << side << " at " << at.x << ", " << at.y;
    }
}

/// A block of white and black, kept as DXT1, takes the ends of its colours drawn in by a sixteenth, as 5:6:5 colours:
/// white 240 as (247, 243, 247) and black 15 as (8, 12, 8).
TEST_F(Scene, ACompressedPalettePictureShowsItsBlocksColoursInsetAndInFiveSixFiveBits)
{
    for (const bool compressed : {false, true}) {
        // Columns of two white and two black texels, ten pixels each.
        PictureFile picture{{16, 16}, compressed, {}, {{{}, {255, 255, 255}, {0, 0, 0}}}};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                picture.indices.push_back(static_cast<std::uint8_t>(x % 4 < 2 ? 1 : 2));
        const platform::Picture shown = m_rig.show(
            *stageOf({texturedSquare(fmt::format("stripes{}.pic", compressed ? "-packed" : ""), picture.write())}));
        EXPECT_THAT(shown.at(30, 100), hasColor(compressed ? 0xF7F3F7 : 0xFFFFFF)) << compressed;
        EXPECT_THAT(shown.at(50, 100), hasColor(compressed ? 0x080C08 : 0x000000)) << compressed;
    }
}

TEST_F(Scene, AFarSurfaceShowsTheMeanOfItsPixels)
{
    Bitmap checks({64, 64}, k_white);
    for (int y = 0; y < 64; ++y)
        for (int x = (y % 2); x < 64; x += 2)
            checks.at(x, y) = k_black;
    ModelFile model = texturedSquare("checks.png", writePng(checks));
    model.localMatrix.setTranslation({0, 0, 200});
    EXPECT_THAT(m_rig.show(*stageOf({model})).at(100, 100), hasColor(0x808080));
}

TEST_F(Scene, AGrayPngIsGrayAndOpaque)
{
    const auto scene = stageOf({texturedSquare("gray.png", writeAlphaPng(Bitmap({4, 4}, k_white.withAlpha(64))))});
    const auto picture = m_rig.painter.paint([&](FRenderer& renderer) {
        renderer.fillRect(k_white, {0, 0, 200, 200});
        scene->update(0);
        scene->draw(*renderer.device());
    });
    EXPECT_THAT(picture.at(100, 100), hasColor(0x404040));
}

TEST_F(Scene, ADigitDisplayShowsTheEndOfItsText)
{
    TextureAnimFile digits{.frameCount = 12};
    for (const char symbol : std::string_view("0123456789_$")) {
        m_rig.addFile(digits.textures.emplace_back(symbol + std::string(".png")), writePng(Bitmap({1, 1})));
        digits.names.add(static_cast<float>(digits.names.frames.size()), digits.textures.back());
    }
    m_rig.add("digits.tan", digits);
    // Each place shows its first animation; a second one follows its own clock.
    m_rig.add("digit.mat", MaterialFile{.animations = {{"digits.tan", std::vector<AGTrackUV>(12)},
                                                       {"digits.tan", std::vector<AGTrackUV>(12)}}});
    ModelFile display = makeSquare({}, 1);
    display.meshes[0].material = "digit.mat";
    display.meshes.resize(5, ModelFile::Mesh(display.meshes[0]));
    const auto scene = stageOf({display, makeSquare({}, 1)});

    const auto shown = [&](std::string_view model, std::string_view text) {
        scene->background()->setDigitDisplay(model, text);
        scene->update(110);
        std::string symbols;
        for (const AGMesh& place : scene->background()->models()[0]->meshes())
            symbols += place.material().texture()->baseName();
        return symbols;
    };
    EXPECT_EQ(shown("no display", "1"), "33333");
    EXPECT_EQ(shown("1.mdl", "1"), "66666");
    EXPECT_EQ(shown("0.mdl", "12_4x97"), "_4097");
    EXPECT_EQ(shown("0.mdl", "$12"), "$1297");
}

TEST_F(Scene, ASignFlipsByItsOwnClockAndKeepsItsLastTextureForANameItLacks)
{
    // Frames 0 to 9 red, 10 to 19 green, and then up to the last key a name that is not among its textures; at twice
    // the speed. Its keys pass at 30 a second whatever its rate, which decides only its end: 60 frames at 60 a second
    // end as 30 would at 30.
    TextureAnimFile sign{.textures = {"red.png", "green.png"},
                         .names = {{0, 10, 20, 29}, {"red.png", "green.png", "gone.png", "green.png"}},
                         .frameCount = 60,
                         .speed = 2,
                         .framesPerSecond = 60};
    const ModelFile board = signBoard(sign);
    const auto scene = stageOf({board});
    AGTextureAnim& animation = *scene->background()->models()[0]->meshes()[0].material().textureAnimations()[0];

    const auto shown = [&](int elapsedMs) { return m_rig.show(*scene, elapsedMs).at(100, 100); };
    EXPECT_THAT(shown(0), hasColor(k_red));
    EXPECT_THAT(shown(200), hasColor(k_green)); // Frame 12.
    EXPECT_THAT(shown(200), hasColor(k_green)); // Frame 24.
    animation.setFrameOverride(5);
    EXPECT_THAT(shown(0), hasColor(k_red));
    animation.setFrameOverride({});
    EXPECT_THAT(shown(0), hasColor(k_red));     // What it showed last.
    EXPECT_THAT(shown(300), hasColor(k_green)); // Round the end of frame 29 to frame 12.

    // Hidden, it stands still: else it would be at frame 3.
    scene->background()->hideAll();
    scene->update(350);
    scene->background()->showAll();
    EXPECT_THAT(shown(0), hasColor(k_green));
}

TEST_F(Scene, ASignRunsToTheEndOfItsLastFrame)
{
    TextureAnimFile sign{.textures = {"red.png", "green.png"},
                         .names = {{0, 29, 30}, {"red.png", "green.png", "red.png"}},
                         .frameCount = 30,
                         .speed = 1,
                         .framesPerSecond = 30};
    const ModelFile board = signBoard(sign);
    // 980 ms in is frame 29.4, within the last of its 30 frames.
    EXPECT_THAT(m_rig.show(*stageOf({board}), 980).at(100, 100), hasColor(k_green));
}

/// A mesh of blend mode 3 adds its colour, weighted by its alpha, to what lies behind it, and takes no light.
TEST_F(Scene, AnAdditiveMeshAddsToWhatLiesBehindAndIsNeverLit)
{
    ModelFile glow = texturedSquare("red.png", writePng(Bitmap({1, 1}, FColor::rgba(255, 0, 0))));
    glow.colors = {0x80FFFFFF};
    glow.meshes[0].colorIndices = {0, 0, 0, 0};
    glow.meshes[0].blend = ModelFile::k_additive;
    glow.transparent = true;
    glow.localMatrix.setTranslation({0, 0, -1});
    const auto scene = stageOf({glow, makeSquare({0, 0, 1}, 8, k_blue)});
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0x8000FF));

    scene->background()->models()[0]->setLight(m_rig.make<AGLight>("dim.lgt", LightFile{.diffuse = {0.1f, 0, 0}}));
    EXPECT_THAT(m_rig.show(*scene).at(100, 100), hasColor(0x8000FF));
}

TEST_F(Scene, StageModelsFollowTheClockABoneOrEachOther)
{
    ModelFile follower = makeSquare({}, 1), rider = makeSquare({}, 1);
    follower.attachModelHash = hashName("0.mdl");
    rider.attachBoneHash = hashName("Bone_Arm");
    // Turned a quarter about z, it carries the bone's slide along y.
    rider.localMatrix.m = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_rig.add("rise.anm", ModelAnimationFile{.position = {{0, 60}, {{}, {0, 6, 0}}}});
    m_rig.add("slide.anm", makeSlide({1}, 0, 10));
    const auto scene =
        stageOf({makeSquare({}, 1), follower, rider}, {.clock = {.frameCount = 60},
                                                       .skinnedModels = {{"2.mdl", "rig.skl", "slide.anm"}},
                                                       .animatedModels = {{"0.mdl", "rise.anm"}}});
    AGBackground& stage = *scene->background();
    const auto place = [&](std::size_t model) { return stage.models()[model]->modelView().translation(); };

    scene->update(500);
    stage.controller().setPlayMode(AGController::k_hold);
    scene->update(200);
    EXPECT_NEAR(place(0).y, 1.5, 0.001);
    EXPECT_EQ(place(1), place(0));
    EXPECT_NEAR(place(2).x, 0, 0.001);
    EXPECT_NEAR(place(2).y, 7, 0.001);

    m_rig.add("v1.2/stage.tev", StageEventsFile{{{{AGTrackEvent::k_loopStart, 10}}}, 30});
    stage.loadEvents("v1.2/stage.scn");
    scene->update(1000 + 100);
    EXPECT_NEAR(place(0).y, 1.3, 0.001);
}

TEST_F(Scene, AStagesClockEndsByTheRateOfItsFile)
{
    // 60 frames at 60 a second take a second, after which the clock loops; the keys still pass at 30 a second.
    m_rig.add("rise.anm", ModelAnimationFile{.position = {{0, 60}, {{}, {0, 6, 0}}}});
    const auto scene = stageOf({makeSquare({}, 1)}, {.clock = {.frameCount = 60, .framesPerSecond = 60},
                                                     .animatedModels = {{"0.mdl", "rise.anm"}}});
    scene->update(1100);
    EXPECT_NEAR(scene->background()->models()[0]->modelView().translation().y, 0.3, 0.001);
}

TEST_F(Scene, AModelAnimationKeepsWhatItsEmptyTracksDoNotMove)
{
    // One three times as wide as it is high, the other turned to be three times as high.
    ModelFile wide = makeSquare({}, 1, k_red), tall = makeSquare({}, 1, k_green);
    wide.localMatrix[0] = 3;
    tall.localMatrix.m = {0, 3, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_rig.add("slide.anm", ModelAnimationFile{.position = {{0, 30}, {{-5, 0, 0}, {5, 0, 0}}}});
    const FQuaternion quarter{0, 0, std::numbers::sqrt2_v<float> / 2, std::numbers::sqrt2_v<float> / 2};
    m_rig.add("turn.anm", ModelAnimationFile{.rotation = {{0}, {quarter}}});
    const auto scene = stageOf(
        {wide, tall}, {.clock = {.frameCount = 30}, .animatedModels = {{"0.mdl", "slide.anm"}, {"1.mdl", "turn.anm"}}});
    scene->background()->controller().setPlayMode(AGController::k_hold);

    // The slide keeps the width; the turn replaces the model's own and keeps its place at the origin.
    const platform::Picture picture = m_rig.show(*scene);
    EXPECT_THAT(picture.at(100 - 50 - 25, 100), hasColor(k_red));
    EXPECT_THAT(picture.at(100 - 50 + 25, 100), hasColor(k_red));
    EXPECT_THAT(picture.at(100, 100 - 5), hasColor(k_green));
    EXPECT_THAT(picture.at(100, 100 - 25), hasColor(k_dark));
}

TEST_F(Scene, TheEnginesOwnTableOfScenesRunsByTheEnginesClock)
{
    m_rig.add("rise.anm", ModelAnimationFile{.position = {{0, 60}, {{}, {0, 6, 0}}}});
    const auto scene =
        stageOf({makeSquare({}, 1, k_red)}, {.clock = {.frameCount = 60}, .animatedModels = {{"0.mdl", "rise.anm"}}});
    AGGraphicDevice& table = engine().graphicDevice();
    table.updateScenes();
    table.addScene(scene);
    m_rig.advance(500);
    table.updateScenes();

    // Half a second up a rise of 6 units in 2 seconds, where a unit is 10 pixels.
    const platform::Picture picture = m_rig.painter.paint([&](FRenderer&) { table.drawScenes(); });
    EXPECT_THAT(picture.at(100, 100 - 15), hasColor(k_red));
    EXPECT_THAT(picture.at(100, 100 + 5), hasColor(k_dark));

    // A table without a device draws nothing.
    AGGraphicDevice bare(engine().timer());
    bare.addScene(scene);
    EXPECT_EQ(countWrong(m_rig.painter.paint([&](FRenderer&) { bare.drawScenes(); }), {0, 0, 800, 600},
                         [](int, int) { return FColor::rgba(0, 0, 0); }),
              0);
}

TEST_F(Scene, TheEnginesClockCountsFromItsStartAndTwoTicksAtOneInstantTakeNoTime)
{
    // However long the start took, the first frame moves on by all of it.
    m_rig.advance(700);
    engine().tick();
    EXPECT_EQ(engine().timer().elapsed(), 700);
    engine().tick();
    EXPECT_EQ(engine().timer().elapsed(), 0);
    // From its own start, not from the clock's.
    m_rig.advance(300);
    engine().init(*m_device);
    m_rig.advance(700);
    engine().tick();
    EXPECT_EQ(engine().timer().elapsed(), 700);
}

TEST_F(Scene, AClipOfASkeletonThatModelsShareMovesOnOnceInEachUpdate)
{
    const auto scene = stageOf({makeSquare({0, 0, 50}, 1)});
    const auto skeleton = engine().resources().load<AGSkin>("rig.skl");
    skeleton->bindAnimation(m_rig.make<AGSkinAnimation>("slide.anm", makeSlide({1}, 0, 10)));
    std::vector<FHandle<AGModel>> parts;
    for (const float height : {4.f, -4.f}) {
        const FHandle<AGModel>& part = parts.emplace_back(makePart(height, k_red));
        part->setSkeleton(skeleton);
        part->setVisible(true);
        scene->addModel(part);
    }

    // A quarter of the way along a slide of 10 units, where a unit is 10 pixels; not half of the way.
    const platform::Picture picture = m_rig.show(*scene, 250);
    for (const int y : {100 - 40, 100 + 40}) {
        EXPECT_THAT(picture.at(100 + 25, y), hasColor(k_red));
        EXPECT_THAT(picture.at(100 + 50, y), hasColor(k_dark));
    }
}

TEST(Camera, APerspectiveIsNarrowedByItsAspectAndMapsItsNearAndFarPlanesOnTheDepthsZeroAndOne)
{
    const FMatrix4 projection = makePerspectiveMatrix(90, 2, 1, 1001);
    EXPECT_FLOAT_EQ(projection[0], 0.5f);
    EXPECT_FLOAT_EQ(projection[5], 1);
    for (const auto& [depth, expected] : {std::pair{1.f, 0.f}, {1001, 1}}) {
        const FVector3 point{depth, depth, depth};
        const float w = point.z * projection[11] + projection[15];
        EXPECT_NEAR((point.z * projection[10] + projection[14]) / w, expected, 1e-6f) << depth;
        EXPECT_FLOAT_EQ((point.x * projection[0]) / w, 0.5f) << depth;
        EXPECT_FLOAT_EQ((point.y * projection[5]) / w, 1) << depth;
    }
}

TEST_F(Scene, ACameraFliesOnceAndStaysAtItsEnd)
{
    const auto scene = stageOf({makeSquare({}, 1, k_red)});
    const auto camera = panCamera(*scene);
    // Between two frames, it is between their places.
    camera->update(25);
    EXPECT_NEAR(camera->eye().x, 0.1f, 0.0001f);
    // With no viewport it has the whole screen, where a unit is 30 pixels.
    EXPECT_THAT(m_rig.show(*scene, 500).at(340, 300), hasColor(k_red));
    EXPECT_THAT(m_rig.show(*scene, 5000).at(280, 300), hasColor(k_red));
    EXPECT_EQ(camera->controller().state(), AGController::k_ended);
}

TEST_F(Scene, ACameraZoomsByItsFieldOfViewTrack)
{
    // From 90 degrees to 45 in 30 frames: a square of two units, 10 before the camera, is 20 pixels wide in the view of
    // 200, 30 halfway, at 67.5 degrees, and nearly 48 at its last frame.
    const auto scene = stageOf({makeSquare({}, 1, k_red)});
    const auto camera =
        m_rig.make<AGCamera>("zoom.cam", CameraFile{30, {{0}, {{0, 0, -10}}}, {{0}, {{}}}, {{0, 30}, {90, 45}}});
    camera->setProjection(200, 200, 1, 5000);
    camera->setViewport({0, 0, 200, 200});
    scene->setCamera(camera);
    for (const auto& [elapsedMs, halfSide] : {std::pair{0, 10}, {500, 15}, {1000, 24}}) {
        const platform::Picture picture = m_rig.show(*scene, elapsedMs);
        EXPECT_THAT(picture.at(100 + halfSide - 2, 100), hasColor(k_red)) << elapsedMs;
        EXPECT_THAT(picture.at(100 + halfSide + 2, 100), hasColor(k_dark)) << elapsedMs;
    }
}

TEST_F(Scene, ACameraThatIsSetLooksFromWhereItsClockIsAtOnce)
{
    const auto scene = stageOf({});
    const auto camera = panCamera(*scene);
    const FMatrix4 start = camera->view();
    scene->update(5000);
    ASSERT_NE(camera->view(), start);
    camera->controller().rewind();
    scene->setCamera(camera);
    EXPECT_EQ(camera->view(), start);
}

TEST_F(Scene, AnOffCameraKeepsItsViewAndProjectionAndAHeldOneItsFrame)
{
    const auto scene = stageOf({makeSquare({}, 1, k_red)});
    const auto camera = panCamera(*scene);
    // At 90 degrees the square spans pixels 370 to 430 across, at 45 degrees 328 to 472.
    camera->controller().setPlayMode(AGController::k_off);
    camera->setFieldOfView(45);
    platform::Picture picture = m_rig.show(*scene, 500);
    EXPECT_THAT(picture.at(335, 300), hasColor(k_red));
    EXPECT_THAT(picture.at(465, 300), hasColor(k_red));

    camera->controller().setPlayMode(AGController::k_hold);
    picture = m_rig.show(*scene, 500);
    EXPECT_THAT(picture.at(365, 300), hasColor(k_dark));
    EXPECT_THAT(picture.at(375, 300), hasColor(k_red));
    EXPECT_THAT(picture.at(425, 300), hasColor(k_red));
}

TEST_F(Scene, AViewportPlacesAndShapesTheViewAndOneOfNoWidthOrHeightTakesTheScreens)
{
    // A square of two units at the origin, 10 units before the camera: at 90 degrees the view's height is 20 units.
    struct Case {
        FRect viewport;
        FSize projection;
        FPoint middle;
        int halfSide; ///< Of the square, in pixels.
    };
    const auto scene = stageOf({makeSquare({}, 1, k_red)});
    for (const auto& [viewport, projection, middle, halfSide] :
         {Case{{300, 100, 700, 300}, {400, 200}, {500, 200}, 10}, Case{{100, 50, 100, 350}, {800, 300}, {500, 200}, 15},
          Case{{100, 50, 300, 50}, {200, 600}, {200, 350}, 30}}) {
        SCOPED_TRACE(testing::Message() << viewport.left << ", " << viewport.top);
        scene->camera()->setViewport(viewport);
        scene->camera()->setProjection(static_cast<float>(projection.width), static_cast<float>(projection.height), 1,
                                       5000);
        const platform::Picture picture = m_rig.show(*scene);
        for (const int sign : {-1, 1}) {
            EXPECT_THAT(picture.at(middle.x + sign * (halfSide - 2), middle.y), hasColor(k_red));
            EXPECT_THAT(picture.at(middle.x + sign * (halfSide + 2), middle.y), hasColor(k_dark));
            EXPECT_THAT(picture.at(middle.x, middle.y + sign * (halfSide - 2)), hasColor(k_red));
            EXPECT_THAT(picture.at(middle.x, middle.y + sign * (halfSide + 2)), hasColor(k_dark));
        }
    }
}

TEST_F(Scene, WhatStandsStillIsDrawnOnceAndAgainWhenItChanges)
{
    // The avatar moves in the middle rows; the blue square above it is drawn only into the copy.
    const auto scene = stageOf({makeSquare({-7, 0, 0}, 1.5f, k_green), makeSquare({0, 8, 0}, 1, k_blue)});
    const auto avatar = makeAvatar(*scene);
    const FHandle<AGModel> above = scene->background()->models()[1];
    const FRect viewport = scene->camera()->viewport();
    // Each frame as it would be with every model drawn, and from the copy once that has settled.
    const auto expectFrames = [&](FPoint blue, bool shown) {
        std::uint64_t copy = 0;
        for (int frame = 0; frame < AGStillPicture::k_settledFrames + 3; ++frame) {
            scene->update(40);
            const auto wanted = drawFrame(*scene, false), seen = drawFrame(*scene, true);
            EXPECT_EQ(
                countWrong(seen, {0, 0, 300, 200}, [&](int x, int y) { return FColor::fromArgb(wanted.at(x, y)); }), 0);
            EXPECT_THAT(seen.at(blue.x, blue.y), hasColor(shown ? k_blue : k_dark));
            copy = scene->stillPicture().copyInUse();
        }
        EXPECT_NE(copy, 0u);
        return copy;
    };

    struct Change {
        std::string_view what;
        std::function<void()> make;
        FPoint blue; ///< Where the blue square is now, or was last when it is not shown.
        bool shown = true;
    };
    const Change changes[] = {
        {"nothing", [] {}, {100, 20}},
        {"a still model moves",
         [&] {
             FMatrix4 place;
             place.setTranslation({5, 8, 0});
             above->setLocalMatrix(place);
         },
         {150, 20}},
        {"it is hidden", [&] { above->setVisible(false); }, {150, 20}, false},
        {"it is shown again", [&] { above->setVisible(true); }, {150, 20}},
        {"a model is added",
         [&] {
             const auto added = m_rig.make<AGModel>("added.mdl", makeSquare({-5, 8, 0}, 1, k_red));
             added->setVisible(true);
             scene->addModel(added);
         },
         {150, 20}},
        {"the view moves",
         [&] {
             scene->camera()->setViewport(viewport.movedBy({1, 0}));
         },
         {151, 20}},
    };
    std::uint64_t copy = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const std::uint64_t before = copy;
        copy = expectFrames(change.blue, change.shown);
        EXPECT_NE(copy, before);
    }
}

TEST_F(Scene, WhereNoCopyCanBeKeptEachModelIsDrawnOnce)
{
    // As in a frame that goes straight into the window: what stands still is not drawn first for a copy that the
    // device would not take, and then all again.
    const auto scene = stageOf({makeSquare({-7, 0, 0}, 1.5f, k_green), makeSquare({0, 8, 0}, 1, k_blue)});
    const auto avatar = makeAvatar(*scene);
    m_device->keepsCopies = false;
    for (int frame = 0; frame < 3; ++frame) {
        scene->update(40);
        const int before = m_device->meshDraws;
        const auto wanted = drawFrame(*scene, false);
        const int drawsOfAll = m_device->meshDraws - before;
        const auto seen = drawFrame(*scene, true);
        EXPECT_EQ(m_device->meshDraws - before, 2 * drawsOfAll);
        EXPECT_EQ(countWrong(seen, {0, 0, 200, 200}, [&](int x, int y) { return FColor::fromArgb(wanted.at(x, y)); }),
                  0);
    }
    EXPECT_EQ(scene->stillPicture().copyInUse(), 0u);
}

TEST_F(Scene, WhatLiesBehindTheMovingModelsIsNotDrawnAgain)
{
    // A sheet over a blue square, and the avatar sliding across them. Only where it hides all that the copy holds
    // behind it, or the sheet too hides what it covers, is the copy put back whole with the avatar over it; elsewhere
    // its reach is drawn all again. A solid sheet stands far back in the order, as a model placed by its origin does,
    // but reaches in front of the avatar's left half.
    struct Case {
        std::string_view what;
        FVector3 sheetCenter;
        float sheetHalfSide;
        std::uint32_t sheetColor;
        std::uint32_t upperColor;
        bool drawnAgain;
    };
    const Case cases[] = {
        {"behind it", {0, 0, 1}, 6, 0x8000FF00, k_red, false},
        {"in front of it", {0, 0, -1}, 6, 0x8000FF00, k_red, true},
        {"in front of it, but clear of its reach", {-8, 8, -1}, 1, 0x8000FF00, k_red, false},
        {"behind it, where it blends", {0, 0, 1}, 6, 0x8000FF00, 0x80FF0000, true},
        {"solid, in front of it", {-4, 0, -1}, 4, k_green, k_red, false},
        {"solid, in front of it, where it blends", {-4, 0, -1}, 4, k_green, 0x80FF0000, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ModelFile sheet = makeSquare(test.sheetCenter, test.sheetHalfSide, test.sheetColor);
        sheet.transparent = FColor::fromArgb(test.sheetColor).a < 255;
        if (!sheet.transparent) {
            sheet.localMatrix.setTranslation(test.sheetCenter + FVector3{0, 0, 4});
            for (FVector3& p : sheet.positions)
                p.z -= 4;
        }
        const std::string name = fmt::format("sheet{}.mdl", &test - cases);
        m_rig.add(name, sheet);
        m_rig.add("back.mdl", makeSquare({0, 0, 2}, 8, k_blue));
        const auto scene = m_rig.makeScene({.models = {"back.mdl", name}});
        const auto avatar = makeAvatar(*scene, test.upperColor);
        for (int frame = 0; frame < 4; ++frame) {
            // The avatar moves between the frames on a blank picture.
            scene->update(40);
            const auto seen = drawFrame(*scene, true), wanted = drawFrame(*scene, false);
            EXPECT_EQ(
                countWrong(seen, {0, 0, 200, 200}, [&](int x, int y) { return FColor::fromArgb(wanted.at(x, y)); }), 0);
        }
        EXPECT_NE(scene->stillPicture().copyInUse(), 0u);
        EXPECT_EQ(!scene->stillPicture().drawnAgain().isEmpty(), test.drawnAgain);
    }
}

TEST_F(Scene, FiguresFarApartAreDrawnAgainEachInItsOwnPart)
{
    // Two figures on either side of a red square, under a blended sheet that keeps the copy from going back whole:
    // each figure's part is drawn again apart, and the square between them, which meets neither, is not; nor is the
    // small square of the back's model that lies between them.
    ModelFile sheet = makeSquare({0, 0, -1}, 9, 0x8000FF00);
    sheet.transparent = true;
    ModelFile back = joined({makeSquare({}, 9, k_blue), makeSquare({0, 5, -0.5f}, 1, k_green)});
    back.localMatrix.setTranslation({0, 0, 2});
    const auto scene = stageOf({back, makeSquare({0, 0, 1}, 1, k_red), sheet});
    std::vector<FHandle<AGAvatar>> figures;
    for (const float x : {-6.0f, 6.0f}) {
        auto& figure = figures.emplace_back(makeHandle<AGAvatar>());
        figure->attachPart(0, makePart(4, k_red));
        figure->setSkeleton(engine().resources().load<AGSkin>("rig.skl"));
        scene->addAvatar(figure);
        figure->attachPart(5, makePart(-4, k_green));
        figure->setPosition({x, 0, 0});
        figure->playAnimationNow(m_rig.make<AGSkinAnimation>("sway.anm", makeSlide({1}, -0.5f, 0.5f)));
        figure->show();
    }
    for (int frame = 0; frame < 4; ++frame) {
        scene->update(40);
        const int drawsBefore = m_device->meshDraws;
        const auto seen = drawFrame(*scene, true);
        const int draws = m_device->meshDraws - drawsBefore;
        const auto wanted = drawFrame(*scene, false);
        EXPECT_EQ(countWrong(seen, {0, 0, 200, 200}, [&](int x, int y) { return FColor::fromArgb(wanted.at(x, y)); }),
                  0);
        // From the copy: each figure's upper and lower part lie apart too, and each is drawn again with the back and
        // the sheet round it, but the red square is not.
        if (frame > 1) {
            EXPECT_EQ(draws, 4 * 3);
        }
    }
    EXPECT_NE(scene->stillPicture().copyInUse(), 0u);
    EXPECT_FALSE(scene->stillPicture().drawnAgain().isEmpty());
}

TEST_F(Scene, AModelThatChangesNowAndThenIsKeptAsItChanges)
{
    ModelFile sheet = makeSquare({0, 0, 1}, 6, 0x8000FF00);
    sheet.transparent = true;
    const auto scene = stageOf({makeSquare({0, 0, 2}, 8, k_blue), sheet});
    const FHandle<AGModel> crowd = scene->background()->models()[1];
    const auto avatar = makeAvatar(*scene);
    const auto drawFrames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            scene->update(40);
            const auto seen = drawFrame(*scene, true), wanted = drawFrame(*scene, false);
            EXPECT_EQ(
                countWrong(seen, {0, 0, 200, 200}, [&](int x, int y) { return FColor::fromArgb(wanted.at(x, y)); }), 0);
        }
        return scene->stillPicture().copyInUse();
    };
    const std::uint64_t first = drawFrames(AGStillPicture::k_settledFrames);
    FMatrix4 place;
    place.setTranslation({1, 0, 1});
    crowd->setLocalMatrix(place);
    // The copy is taken anew with it as it moves, and serves from then on.
    const std::uint64_t taken = drawFrames(1);
    EXPECT_NE(taken, first);
    EXPECT_EQ(drawFrames(AGStillPicture::k_settledFrames + 2), taken);
}

TEST_F(Scene, AStillViewInFrontThatHidesWhatItCoversComesFromTheCopy)
{
    // The avatar slides behind a desk, a view of its own drawn over the scene after a clear of depth. Where the desk
    // hides what it covers, the copy holds it over the scene's still models, and the frame shows it without drawing it
    // again, wherever it lies in depth; a desk that blends is drawn over the frame as ever.
    struct Case {
        std::string_view what;
        float deskDepth;
        std::uint32_t deskColor;
        bool shown;
    };
    const Case cases[] = {
        {"in front of it", -1, k_blue, true},
        {"behind it, in depth", 1, k_blue, true},
        {"in front of it, where it blends", -1, 0x800000FF, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_rig.add("back.mdl", makeSquare({0, 0, 2}, 8, 0xFF808080));
        ModelFile desk = makeSquare({0, -4, test.deskDepth}, 3, test.deskColor);
        desk.transparent = test.deskColor >> 24 != 0xFF;
        const std::string name = fmt::format("desk{}.mdl", &test - cases);
        m_rig.add(name, desk);
        const auto scene = m_rig.makeScene({.models = {"back.mdl"}});
        const auto front = m_rig.makeScene({.models = {name}});
        const auto avatar = makeAvatar(*scene);
        bool shown = false;
        for (int frame = 0; frame < AGStillPicture::k_settledFrames + 3; ++frame) {
            scene->update(40);
            front->update(40);
            const auto seen = m_rig.painter.paint([&](FRenderer& renderer) {
                scene->draw(*renderer.device(), front.get());
                shown = scene->stillPicture().showsFront();
                if (!shown)
                    front->draw(*renderer.device());
            });
            const auto wanted = m_rig.painter.paint([&](FRenderer& renderer) {
                renderer.fillRect(FColor::rgba(0, 0, 0), {790, 590, 800, 600});
                scene->draw(*renderer.device(), front.get());
                front->draw(*renderer.device());
            });
            EXPECT_EQ(
                countWrong(seen, {0, 0, 200, 200}, [&](int x, int y) { return FColor::fromArgb(wanted.at(x, y)); }), 0);
        }
        EXPECT_NE(scene->stillPicture().copyInUse(), 0u);
        EXPECT_EQ(shown, test.shown);
    }
}

TEST_F(Scene, AViewInFrontGoesBackFromTheCopyOverWhatIsDrawnBetween)
{
    // A name tag comes up between the scene and the desk, over the desk's top edge. Where the copy holds the desk and
    // nothing has changed the depth since the scene, the desk's pixels come back from it, and the tag stays above the
    // desk only; after a clear of depth the desk is drawn again. Either way the picture is the one drawn in full.
    struct Case {
        std::string_view what;
        bool clearsDepth;
        bool putBack;
    };
    const Case cases[] = {
        {"with a name tag between", false, true},
        {"with a clear of depth between too", true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_rig.add("back.mdl", makeSquare({0, 0, 2}, 8, 0xFF808080));
        m_rig.add("desk.mdl", makeSquare({0, -4, -1}, 3, k_blue));
        const auto scene = m_rig.makeScene({.models = {"back.mdl"}});
        const auto front = m_rig.makeScene({.models = {"desk.mdl"}});
        const auto avatar = makeAvatar(*scene);
        const auto between = [&](FRenderer& renderer) {
            renderer.fillRect(FColor::rgba(255, 255, 0), {70, 110, 130, 190});
            if (test.clearsDepth)
                renderer.device()->clearDepth();
        };
        int putBack = 0;
        for (int frame = 0; frame < AGStillPicture::k_settledFrames + 3; ++frame) {
            scene->update(40);
            front->update(40);
            const auto seen = m_rig.painter.paint([&](FRenderer& renderer) {
                scene->draw(*renderer.device(), front.get());
                between(renderer);
                if (scene->stillPicture().restoreFront(*renderer.device()))
                    ++putBack;
                else
                    front->draw(*renderer.device());
            });
            const auto wanted = m_rig.painter.paint([&](FRenderer& renderer) {
                renderer.fillRect(FColor::rgba(0, 0, 0), {790, 590, 800, 600});
                scene->draw(*renderer.device(), front.get());
                between(renderer);
                front->draw(*renderer.device());
            });
            EXPECT_EQ(
                countWrong(seen, {0, 0, 200, 200}, [&](int x, int y) { return FColor::fromArgb(wanted.at(x, y)); }), 0);
        }
        EXPECT_EQ(putBack > 0, test.putBack);
    }
}

} // namespace
