#include "framework/core/Hash.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/FSceneTexture.h"
#include "framework/scene/formats/CameraFile.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/SceneModelFile.h"
#include "framework/scene/formats/TextureAnimFile.h"
#include "framework/ui/SceneView.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t k_red = 0xFF0000, k_green = 0x00FF00, k_dark = 0;
constexpr FPoint k_centre{400, 300};

/// Of a texture of one texel.
ModelMaterialFile materialOf(const std::string& texture)
{
    ModelMaterialFile material;
    material.diffuse = {1, 1, 1};
    material.opacity.add(0, 1);
    material.textures = {{.slot = 1, .name = texture}};
    return material;
}

/// Still over frames 0 and 1, then half a picture across over frames 2 and 3.
FUVTrack halfAcrossFromFrame2()
{
    FUVTrack moves;
    for (const float frame : {0, 1})
        moves.add(frame, {1, 1, 0, 0, 0});
    for (const float frame : {2, 3})
        moves.add(frame, {1, 1, 0.5f, 0, 0});
    return moves;
}

/// A view over the whole screen, whose scene has a camera and one red square at the origin, drawn on a manual clock.
class Render3DWidget : public testing::Test {
protected:
    Render3DWidget()
    {
        m_context.addModule<FGraphModule>();
        m_context.startModules();
        for (const auto& [name, argb] : {std::pair{"red", 0xFFFF0000u}, {"green", 0xFF00FF00u}}) {
            m_context.addFile(fmt::format("{}.mdl", name), squareModel(fmt::format("{}.mtl", name)));
            m_context.addFile(fmt::format("{}.mtl", name), materialOf(fmt::format("{}.png", name)).write());
            m_context.addFile(fmt::format("{}.png", name),
                              encodePng(Bitmap({1, 1}, FColor::fromArgb(argb)), PngChannels::k_colorAndAlpha));
        }
        m_context.addFile("ahead.cam", lookingAtTheOrigin().write());

        m_camera = m_cache.getOrCreate<FCamera>("ahead.cam");
        m_model = m_cache.getOrCreate<FSceneModel>("red.mdl");
        m_widget.doSetRect(FRect::at({}, k_screenSize));
        m_camera->setActive(true);
        scene().addCamera(*m_camera);
        m_model->setRenderClass(0);
        m_model->setFlags(FSceneObject::k_visible);
        scene().addModel(*m_model);
        scene().setRoot(m_model);
    }
    ~Render3DWidget() override
    {
        if (m_model)
            m_cache.release(*m_model);
        m_cache.release(*m_camera);
    }

    FSceneRenderer& scene() { return m_widget.scene(); }
    FRenderContext3D& renderContext() { return m_widget.renderContext(); }
    platform::Picture render()
    {
        return m_painter.paint([&](FRenderer& renderer) { m_widget.draw(renderer); });
    }
    FColor centre(const platform::Picture& picture) const
    {
        return FColor::fromArgb(picture.at(k_centre.x, k_centre.y));
    }
    /// "halves.png": red on its left half and green on its right.
    void addHalves()
    {
        Bitmap halves({2, 1}, FColor::fromArgb(0xFFFF0000));
        halves.pixels[1] = FColor::fromArgb(0xFF00FF00);
        m_context.addFile("halves.png", encodePng(halves, PngChannels::k_colorAndAlpha));
    }
    /// "flip.tan": a flip book of red from frame 0 and green from frame 2, over four frames in a loop, for slot 1. Its
    /// last frame has a key too, since past the last key a track shows its first.
    void addFlipBook()
    {
        TextureAnimFile flip{.slot = 1, .textures = {"red.png", "green.png"}, .frameCount = 4};
        flip.names.add(0, "red.png");
        flip.names.add(2, "green.png");
        flip.names.add(3, "green.png");
        m_context.addFile("flip.tan", flip.write());
    }
    /// A material that the flip book drives, and a square of it, shown in place of the red one.
    void showFlipBookSquare(const std::string& name, std::uint32_t frameOffset = 0)
    {
        ModelMaterialFile material = materialOf("red.png");
        material.frameOffset = frameOffset;
        material.animations = {{.slot = 1, .name = "flip.tan", .coordinates = {{}, {}}}};
        m_context.addFile(name + ".mtl", material.write());
        m_context.addFile(name + ".mdl", squareModel(name + ".mtl"));
        showInstead(name + ".mdl");
    }
    /// The model of that file in place of the red square, and the scene's root.
    void showInstead(const std::string& name)
    {
        scene().clear();
        m_cache.release(*std::exchange(m_model, m_cache.getOrCreate<FSceneModel>(name)));
        scene().addCamera(*m_camera);
        m_model->setRenderClass(0);
        m_model->setFlags(FSceneObject::k_visible);
        scene().addModel(*m_model);
        scene().setRoot(m_model);
    }
    /// The colour at the centre in each of as many frames, 34 ms apart.
    std::vector<std::uint32_t> centreOfFrames(int frames)
    {
        std::vector<std::uint32_t> seen;
        for (int frame = 0; frame < frames; ++frame) {
            seen.push_back(render().at(k_centre.x, k_centre.y) & 0xFFFFFF);
            m_clock.advance(34);
        }
        return seen;
    }

    TestContext m_context{{.preparePlatform = drawOffscreen}};
    Painter& m_painter = m_context.addModule<Painter>();
    FSceneResourceCache m_cache{service<FFileModule>()};
    platform::ManualClock m_clock;
    FCamera* m_camera = nullptr;
    FSceneModel* m_model = nullptr;
    FRender3DWidget m_widget{m_cache, m_clock};
};

} // namespace

TEST_F(Render3DWidget, DrawsAModelFromTheFrameAfterTheOneThatPreparedIt)
{
    ASSERT_TRUE(m_model->isReady());
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_dark));
    EXPECT_TRUE(m_model->flags() & FSceneObject::k_prepared);
    const platform::Picture picture = render();
    EXPECT_THAT(picture.at(k_centre.x, k_centre.y), hasColor(k_red));
    EXPECT_THAT(picture.at(5, 5), hasColor(k_dark)) << "the square covers only the middle";
    EXPECT_EQ(m_model->flags() & FSceneObject::k_busy, 0u);
    EXPECT_EQ(renderContext().m_camera, m_camera);
    EXPECT_EQ(renderContext().m_view, m_camera->view()) << "the model's draw puts the view back";
}

// Two squares in one place: of equal depths the one drawn last shows, which is the one added last, unless the other is
// drawn in front.
TEST_F(Render3DWidget, AModelDrawnInFrontComesAfterTheOthers)
{
    FSceneModel* green = m_cache.getOrCreate<FSceneModel>("green.mdl");
    green->setRenderClass(0);
    green->setFlags(FSceneObject::k_visible);
    scene().addModel(*green);
    render();
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_green));
    m_model->setFlags(FSceneObject::k_inFront);
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_red));

    // However far off: both 2000 times as large, 2000 units beyond the origin, where the camera sees them as wide.
    FMatrix4 far;
    far.m[0] = far.m[5] = far.m[10] = 2000;
    far.setTranslation({0, 0, 2000});
    m_model->setWorld(far);
    green->setWorld(far);
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_red));
    m_model->clearFlags(FSceneObject::k_inFront);
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_green));
    m_cache.release(*green);
}

// What is drawn after the view starts from the 2D state that a frame starts with: a half-clear black over the square
// darkens it, as it would not in the additive blending that was set before the view drew.
TEST_F(Render3DWidget, LeavesThe2DStateAsAFrameStartsWithIt)
{
    render();
    const platform::Picture picture = m_painter.paint([&](FRenderer& renderer) {
        renderer.setBlendMode(BlendMode::k_additive);
        m_widget.draw(renderer);
        renderer.fillRect(FColor::rgba(0, 0, 0, 128), FRect::at({}, k_screenSize));
    });
    EXPECT_THAT(picture.at(k_centre.x, k_centre.y), hasColor(0x7F0000));
}

TEST_F(Render3DWidget, TimesItsRendersOnThePlatformsClock)
{
    m_clock.advance(1000); // The clock has run before the scene's first render.
    render();
    EXPECT_EQ(renderContext().m_elapsedMs, 0);
    m_clock.advance(40);
    render();
    EXPECT_EQ(renderContext().m_elapsedMs, 40);
}

TEST_F(Render3DWidget, ASceneRenderedByItsCallerTakesTheCallersTime)
{
    FPlayController clock;
    clock.setFrameCount(100);
    scene().addController(clock);
    FRenderContext3D& context = renderContext();
    context.m_viewport = FRect::at({}, k_screenSize);
    context.m_elapsedMs = 40;
    const platform::Picture picture = m_painter.paint([&](FRenderer& renderer) {
        context.setDevice(*renderer.device());
        renderer.setContext3D(&context);
        renderer.begin3D(context.m_viewport);
        scene().renderScene(renderer, context); // Prepares the square.
        scene().renderScene(renderer, context); // Draws it.
        renderer.end3D();
        renderer.setContext3D<FRenderContext3D>(nullptr);
    });
    EXPECT_EQ(clock.time, 80);
    EXPECT_EQ(context.m_elapsedMs, 40) << "the clock of the scene is not read";
    EXPECT_EQ(centre(picture), FColor::fromArgb(0xFFFF0000));
}

TEST_F(Render3DWidget, AModelThatNobodyElseHoldsIsGoneFromTheNextFrame)
{
    render();
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_red));
    scene().setRoot(m_camera);
    m_cache.release(*std::exchange(m_model, nullptr));
    ASSERT_EQ(scene().models().size(), 1u);
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_dark));
    EXPECT_TRUE(scene().models().empty());
}

TEST_F(Render3DWidget, WithoutAnActiveCameraOrARootDrawsNothingAndClearsTheBusyBits)
{
    const std::vector<std::function<void()>> takeAway{[&] { m_camera->setActive(false); },
                                                      [&] { scene().setRoot(nullptr); }};
    FSceneModel& waiting = *m_cache.getOrCreate<FSceneModel>("green.mdl");
    scene().addPending(waiting);
    for (const auto& change : takeAway) {
        render();
        change();
        m_model->setFlags(FSceneObject::k_busy);
        waiting.setFlags(FSceneObject::k_busy);
        EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_dark));
        EXPECT_EQ(m_model->flags() & FSceneObject::k_busy, 0u);
        EXPECT_EQ(waiting.flags() & FSceneObject::k_busy, 0u) << "waiting to be prepared";
        EXPECT_EQ(renderContext().m_camera, nullptr);
        m_camera->setActive(true);
        scene().setRoot(m_model);
    }
    m_cache.release(waiting);
}

// A model that is hidden, changed elsewhere or not ready is neither updated nor drawn, and its flip book stands still;
// once it may be drawn again it goes on from the frame where it stopped.
TEST_F(Render3DWidget, LeavesAModelThatIsHiddenBusyOrNotReadyAsItIs)
{
    addFlipBook();
    showFlipBookSquare("flip");
    EXPECT_THAT(centreOfFrames(2), testing::ElementsAre(k_dark, k_red)) << "prepared, then at frame 1";
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> interruptions{
        {[&] { m_model->clearFlags(FSceneObject::k_visible); }, [&] { m_model->setFlags(FSceneObject::k_visible); }},
        {[&] { m_model->setFlags(FSceneObject::k_busy); }, [&] { m_model->clearFlags(FSceneObject::k_busy); }},
        {[&] { m_model->setRenderClass(FSceneModel::k_noRenderClass); }, [&] { m_model->setRenderClass(0); }},
    };
    for (std::size_t i = 0; i < interruptions.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [stop, resume] = interruptions[i];
        stop();
        EXPECT_THAT(centreOfFrames(3), testing::Each(k_dark));
        resume();
        EXPECT_THAT(centreOfFrames(4), testing::ElementsAre(k_green, k_green, k_red, k_red)) << "frames 2, 3, 0, 1";
    }
}

// The flip book drives the material's texture. The material's frame offset moves the frames that it shows on, wrapping
// past the last frame, 3.
TEST_F(Render3DWidget, ShowsTheFramesOfAFlipBookInTurn)
{
    addFlipBook();
    const struct {
        std::uint32_t offset;
        std::vector<std::uint32_t> seen;
    } cases[] = {
        // Prepared in the first frame, drawn from the second, at the flip book's frames 1, 2, 3, 0, 1, 2.
        {0, {k_dark, k_red, k_green, k_green, k_red, k_red, k_green}},
        // Shown as frames 3, 1, 2, 2, 3, 1.
        {2, {k_dark, k_green, k_red, k_green, k_green, k_green, k_red}},
    };
    for (const auto& [offset, expected] : cases) {
        SCOPED_TRACE(offset);
        showFlipBookSquare(fmt::format("flip{}", offset), offset);
        EXPECT_THAT(centreOfFrames(7), testing::ElementsAreArray(expected));
    }
}

// A flip book whose file is not there names no texture at any frame: its material goes on showing its own.
TEST_F(Render3DWidget, AFlipBookThatNamesNoTextureLeavesTheMaterialItsOwn)
{
    showFlipBookSquare("unread");
    EXPECT_THAT(centreOfFrames(4), testing::ElementsAre(k_dark, k_red, k_red, k_red));
}

// A material that selects a frame shows its flip book at that frame, whatever the flip book's own clock reaches.
TEST_F(Render3DWidget, ShowsTheFrameThatItsMaterialSelectsInPlaceOfTheFlipBooksOwn)
{
    addFlipBook();
    showFlipBookSquare("flip");
    FModelMaterial& selecting = *m_model->materials().at(0);
    selecting.setFrameSelector(2);
    EXPECT_THAT(centreOfFrames(5), testing::ElementsAre(k_dark, k_green, k_green, k_green, k_green));
    selecting.setFrameSelector(0);
    EXPECT_THAT(centreOfFrames(2), testing::Each(k_red));
}

// The flip book's material shared by the red square and a second one beside it: whichever steps it first in a frame,
// it steps once, and both show its frames as one square alone would.
TEST_F(Render3DWidget, StepsAFlipBookThatModelsShareOnceAFrame)
{
    addFlipBook();
    ModelMaterialFile material = materialOf("red.png");
    material.animations = {{.slot = 1, .name = "flip.tan", .coordinates = {{}, {}}}};
    m_context.addFile("flip.mtl", material.write());
    FSceneModel* beside = m_cache.getOrCreate<FSceneModel>("green.mdl");
    FMatrix4 place;
    place.setTranslation({3, 0, 0});
    beside->setWorld(place);
    beside->setRenderClass(0);
    beside->setFlags(FSceneObject::k_visible);
    scene().addModel(*beside);
    for (FSceneModel* model : {m_model, beside})
        model->setMaterial(0, "flip.mtl", true);

    std::vector<std::uint32_t> here, there;
    for (int frame = 0; frame < 7; ++frame) {
        const platform::Picture picture = render();
        here.push_back(picture.at(k_centre.x, k_centre.y) & 0xFFFFFF);
        there.push_back(picture.at(k_centre.x + 217, k_centre.y) & 0xFFFFFF);
        m_clock.advance(34);
    }
    EXPECT_THAT(here, testing::ElementsAre(k_dark, k_red, k_green, k_green, k_red, k_red, k_green));
    EXPECT_EQ(there, here);
    m_cache.release(*beside);
}

// A picture red on its left half and green on its right, on a square whose texture coordinates all lie in the red;
// the material's track moves them half the picture across from frame 2 on, over four frames in a loop. The picture is
// the material's base, or the second base of one that mixes only that.
TEST_F(Render3DWidget, MovesTheTextureCoordinatesByTheMaterialsTrack)
{
    addHalves();
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second base" : "base");
        ModelMaterialFile material = materialOf("halves.png");
        material.textures[0].coordinates = halfAcrossFromFrame2();
        if (second) {
            material.textures[0].slot = 12;
            material.mixed = true;
            material.mixColor2 = {1, 1, 1};
        }
        const std::string name = second ? "second" : "moving";
        m_context.addFile(name + ".mtl", material.write());
        m_context.addFile(name + ".mdl", squareModel(name + ".mtl", std::nullopt, {0.25f, 0.5f}));
        showInstead(name + ".mdl");
        EXPECT_THAT(centreOfFrames(7), testing::ElementsAre(k_dark, k_red, k_green, k_green, k_red, k_red, k_green));
    }
}

// The same picture and square, its coordinates turned or stretched about the picture's centre by a track that holds
// still: a half turn, or a stretch by -1 or by 3 across, which the picture repeats, brings them into the green; a
// stretch by -3 across, a picture further, or by 3 up and down only, leaves them in the red. Stretched by 2 across and
// then shifted by a quarter, they come back into the red, where about the picture's corner they would have gone on
// into the green.
TEST_F(Render3DWidget, TurnsAndStretchesTheTextureCoordinatesAboutThePicturesCentre)
{
    addHalves();
    const float halfTurn = std::numbers::pi_v<float>;
    const std::pair<FUVKey, std::uint32_t> cases[] = {{{1, 1, 0, 0, halfTurn}, k_green}, {{-1, 1, 0, 0, 0}, k_green},
                                                      {{3, 1, 0, 0, 0}, k_green},        {{-3, 1, 0, 0, 0}, k_red},
                                                      {{1, 3, 0, 0, 0}, k_red},          {{2, 1, 0.25f, 0, 0}, k_red}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& [key, seen] = cases[i];
        ModelMaterialFile material = materialOf("halves.png");
        for (const float frame : {0, 1})
            material.textures[0].coordinates.add(frame, key);
        const std::string name = fmt::format("moved{}", i);
        m_context.addFile(name + ".mtl", material.write());
        m_context.addFile(name + ".mdl", squareModel(name + ".mtl", std::nullopt, {0.25f, 0.5f}));
        showInstead(name + ".mdl");
        render();
        EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(seen)) << i;
    }
}

// The same picture with an opacity texture after it, whose red lets all through: whichever of the two moves, the
// other stays where its coordinates put it.
TEST_F(Render3DWidget, OneTextureOfAMaterialMovesWhileAnotherStandsStill)
{
    addHalves();
    const FUVTrack moves = halfAcrossFromFrame2();
    struct Case {
        std::string name;
        bool baseMoves;
        float u;
        std::vector<std::uint32_t> seen;
    };
    // The opacity's first, while the base's matrix is as the shading began.
    for (const Case& each : {Case{"opacity", false, 0.75f, {k_dark, k_green, k_green, k_green, k_green, k_green}},
                             Case{"base", true, 0.25f, {k_dark, k_red, k_green, k_green, k_red, k_red}}}) {
        SCOPED_TRACE(each.name);
        ModelMaterialFile material = materialOf("halves.png");
        material.textures.push_back({.slot = 6, .name = "red.png"});
        material.textures[each.baseMoves ? 0 : 1].coordinates = moves;
        m_context.addFile(each.name + ".mtl", material.write());
        m_context.addFile(each.name + ".mdl", squareModel(each.name + ".mtl", std::nullopt, {each.u, 0.5f}));
        showInstead(each.name + ".mdl");
        EXPECT_EQ(centreOfFrames(6), each.seen);
    }
}

// The square is as wide as it is high in a view of any shape, its height, 2 units at 10 away under the 45 degrees of
// the view, taking an eighth of the view's.
TEST_F(Render3DWidget, KeepsTheSceneInProportionInAViewOfAnyShape)
{
    for (const FSize size : {FSize{800, 300}, FSize{300, 600}}) {
        SCOPED_TRACE(size.width);
        m_widget.doSetRect(FRect::at({}, size));
        render();
        const platform::Picture picture = render();
        const FPoint centre{size.width / 2, size.height / 2};
        const int half =
            static_cast<int>(static_cast<float>(size.height) / 2 / (10 * std::tan(std::numbers::pi_v<float> / 8)));
        std::vector<std::uint32_t> seen;
        for (const FPoint step : {FPoint{1, 0}, FPoint{0, 1}})
            for (const int distance : {half - 3, half + 3})
                seen.push_back(picture.at(centre.x + step.x * distance, centre.y + step.y * distance) & 0xFFFFFF);
        EXPECT_THAT(seen, testing::ElementsAre(k_red, k_dark, k_red, k_dark));
    }
}

// The same square under a camera given its horizontal field of view of 90 degrees, so that its half-width is a
// twentieth of the view's width: with the vertical one derived from the view's shape, it stays square. Given both, the
// camera keeps the horizontal one and takes the vertical one from its path, 45 degrees, whatever the view's shape.
TEST_F(Render3DWidget, TakesTheFieldsOfViewThatItsCameraIsGiven)
{
    struct Case {
        FSize size;
        float vertical;
        int halfWidth, halfHeight;
    };
    const Case cases[] = {{{800, 300}, 0, 40, 40}, {{300, 600}, 0, 15, 15}, {{800, 300}, 90, 40, 36}};
    for (const Case& each : cases) {
        SCOPED_TRACE(fmt::format("{}x{}, {}", each.size.width, each.size.height, each.vertical));
        m_camera->setFieldOfView(90, each.vertical);
        m_widget.doSetRect(FRect::at({}, each.size));
        render();
        const platform::Picture picture = render();
        const FPoint centre{each.size.width / 2, each.size.height / 2};
        std::vector<std::uint32_t> seen;
        for (const int distance : {each.halfWidth - 3, each.halfWidth + 3})
            seen.push_back(picture.at(centre.x + distance, centre.y) & 0xFFFFFF);
        for (const int distance : {each.halfHeight - 3, each.halfHeight + 3})
            seen.push_back(picture.at(centre.x, centre.y + distance) & 0xFFFFFF);
        EXPECT_THAT(seen, testing::ElementsAre(k_red, k_dark, k_red, k_dark));
        EXPECT_EQ(m_camera->horizontalFieldOfView(), 90) << "it keeps what it was given";
    }
}

// A square that mixes its red base with its green second base is let go of, with its textures, and one that mixes only
// a green second base takes its place: where it has no base the mixing takes white, never the texture that went.
TEST_F(Render3DWidget, MixesOnlyTheTexturesOfItsOwnMaterial)
{
    const auto mixing = [&](const std::string& name, const std::vector<ModelMaterialFile::Texture>& textures) {
        ModelMaterialFile material = materialOf("");
        material.textures = textures;
        material.mixed = true;
        material.mixColor1 = {0, 0, 1};
        material.mixColor2 = {0, 1, 0};
        m_context.addFile(name + ".mtl", material.write());
        m_context.addFile(name + ".mdl", squareModel(name + ".mtl"));
        showInstead(name + ".mdl");
        render();
        return render().at(k_centre.x, k_centre.y);
    };
    EXPECT_THAT(mixing("both", {{.slot = 1, .name = "red.png"}, {.slot = 12, .name = "green.png"}}), hasColor(k_green));
    EXPECT_THAT(mixing("second", {{.slot = 12, .name = "green.png"}}), hasColor(0x00FFFF));
}

// Red as the base, or green as the opacity, which lets nothing through, on a white material: once the scene's texturing
// is off, the square shows its material's white, whatever textures its layout was made with.
TEST_F(Render3DWidget, ShowsNoTextureOnceTheScenesTexturingIsOff)
{
    struct Case {
        std::uint32_t slot;
        std::string texture;
        std::uint32_t textured;
    };
    for (const Case& each : {Case{1, "red.png", k_red}, Case{6, "green.png", k_dark}}) {
        SCOPED_TRACE(each.slot);
        ModelMaterialFile material = materialOf(each.texture);
        material.textures[0].slot = each.slot;
        const std::string name = "slot" + std::to_string(each.slot);
        m_context.addFile(name + ".mtl", material.write());
        m_context.addFile(name + ".mdl", squareModel(name + ".mtl"));
        showInstead(name + ".mdl");
        scene().defaultMaterial().textured = true;
        render();
        EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(each.textured));
        scene().defaultMaterial().textured = false;
        EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(0xFFFFFF));
    }
}

// Swapped between frames, its predecessor is gone by the time that the model commits the swap: the green texture still
// takes the red one's place as the base.
TEST_F(Render3DWidget, ShowsATextureSwappedInBetweenFramesInTheRoleOfTheOneThatItReplaces)
{
    render();
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_red));
    m_model->setMaterialTexture(0, 0, "green.png", true);
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_green));
    EXPECT_EQ(m_cache.find<FSceneTexture>(ResourceKey::of(hashName("red.png"))), nullptr);
}

// Each technique of a mesh, by its model's render class and its material's textures, on a white material without a
// light: red or green as a base, and as an opacity white, which lets all through, or green, which lets nothing through.
TEST_F(Render3DWidget, DrawsEachTechniqueWithTheTexturesOfItsMaterial)
{
    m_context.addFile("white.png",
                      encodePng(Bitmap({1, 1}, FColor::fromArgb(0xFFFFFFFF)), PngChannels::k_colorAndAlpha));
    using Texture = ModelMaterialFile::Texture;
    const Texture redBase{.slot = 1, .name = "red.png"}, greenBase{.slot = 1, .name = "green.png"},
        greenSecond{.slot = 12, .name = "green.png"}, openOpacity{.slot = 6, .name = "white.png"},
        shutOpacity{.slot = 6, .name = "green.png"};
    struct Case {
        std::string name;
        std::int32_t renderClass;
        std::vector<Texture> textures;
        bool mixed;
        std::uint32_t seen;
    };
    const Case cases[] = {
        {"stage untextured", 0, {}, false, 0xFFFFFF},
        {"stage base", 0, {redBase}, false, k_red},
        {"stage opacity", 0, {shutOpacity}, false, k_dark},
        {"stage base and opacity", 0, {greenBase, openOpacity}, false, k_green},
        {"stage mixed", 0, {redBase, greenSecond}, true, 0xFFFF00},
        {"stage mixed, with an opacity", 0, {redBase, greenSecond, shutOpacity}, true, k_dark},
        {"avatar", 3, {redBase}, false, k_red},
        {"avatar with the rim", 4, {redBase}, false, k_red},
        {"avatar with the rim and an opacity", 4, {shutOpacity}, false, k_dark},
        {"avatar with the rim, mixed", 4, {redBase, greenSecond, openOpacity}, true, 0xFFFF00},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& each = cases[i];
        SCOPED_TRACE(each.name);
        ModelMaterialFile material = materialOf("");
        material.textures = each.textures;
        material.mixed = each.mixed;
        material.mixColor1 = {1, 0, 0};
        material.mixColor2 = {0, 1, 0};
        const std::string name = fmt::format("technique{}", i);
        m_context.addFile(name + ".mtl", material.write());
        m_context.addFile(name + ".mdl", squareModel(name + ".mtl"));
        showInstead(name + ".mdl");
        m_model->setRenderClass(each.renderClass);
        render();
        EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(each.seen));
    }
}

// "halves.png", red on its left half and green on its right, is one material's base and opacity at once, or the base of
// one material and the opacity of another loaded after it: where the texture coordinates lie in the red, each material
// shows it in the role that it gives it.
TEST_F(Render3DWidget, ShowsATextureInTheRoleOfEachSlotThatItFills)
{
    addHalves();
    const auto materialWith = [&](const std::string& name, const std::vector<std::uint32_t>& slots) {
        ModelMaterialFile material = materialOf("halves.png");
        material.textures.clear();
        for (const std::uint32_t slot : slots)
            material.textures.push_back({.slot = slot, .name = "halves.png"});
        m_context.addFile(name + ".mtl", material.write());
        m_context.addFile(name + ".mdl", squareModel(name + ".mtl", std::nullopt, {0.25f, 0.5f}));
    };
    materialWith("both", {1, 6});
    showInstead("both.mdl");
    render();
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_red));

    materialWith("base", {1});
    materialWith("opacity", {6});
    showInstead("base.mdl");
    FSceneModel* later = m_cache.getOrCreate<FSceneModel>("opacity.mdl");
    render();
    EXPECT_THAT(render().at(k_centre.x, k_centre.y), hasColor(k_red));
    m_cache.release(*later);
}
