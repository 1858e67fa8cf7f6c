#include "framework/core/Hash.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FSceneTexture.h"
#include "framework/scene/FSkeleton.h"
#include "framework/scene/FSkinAnimation.h"
#include "framework/scene/FVertexColorAnimation.h"
#include "framework/scene/formats/AnimationFile.h"
#include "framework/scene/formats/SceneLightFile.h"
#include "framework/scene/formats/SkeletonFile.h"
#include "framework/scene/formats/VertexColorAnimationFile.h"
#include "framework/ui/SceneView.h"
#include "support/ForwardingDevice.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <numbers>

namespace {

constexpr std::uint32_t k_red = 0xFF0000, k_green = 0x00FF00, k_dark = 0;

/// Untextured unless it names a texture.
Bytes material(FVector3 diffuse, float opacity = 1, const std::string& texture = {})
{
    ModelMaterialFile file;
    file.diffuse = diffuse;
    file.opacity.add(0, opacity);
    if (!texture.empty())
        file.textures = {{.slot = 1, .name = texture}};
    return file.write();
}

FMatrix4 translation(FVector3 by)
{
    FMatrix4 matrix;
    matrix.setTranslation(by);
    return matrix;
}

/// A turn about the vertical axis, by a multiple of a quarter.
FMatrix4 turn(int quarters)
{
    const float half = static_cast<float>(quarters) * std::numbers::pi_v<float> / 4;
    return quaternionToMatrix({0, std::sin(half), 0, std::cos(half)});
}

/// A red square of these four points, with its triangles facing both ways, so that it shows however it is turned.
Bytes redFromBothSides(const ModelFile& points)
{
    SceneModelFile rest;
    rest.meshes = {{.pointMap = {0, 1, 2, 3}, .indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}, .triangleCount = 4}};
    rest.materials = {"red.mtl"};
    return modelBytes(points, rest);
}

class ScenePicture : public SceneView {
protected:
    ScenePicture()
    {
        m_context.addFile("white.mtl", material({1, 1, 1}));
        m_context.addFile("red.mtl", material({1, 0, 0}));
    }

    /// Two frames: the first prepares what the scene holds, the second draws it.
    std::uint32_t drawnCentre()
    {
        render();
        return renderCentre();
    }
    /// A red square at the centre that its animation, played on a clock of 11 frames, moves out of sight at frame 10.
    void expectGoneAtFrame10AndBackAt0(FSceneModel& square)
    {
        FPlayController clock;
        clock.setFrameCount(11);
        square.setSharedController(&clock);
        EXPECT_THAT(drawnCentre(), hasColor(k_red));
        clock.frame = 10;
        EXPECT_THAT(renderCentre(), hasColor(k_dark)) << "gone to the side";
        clock.frame = 0;
        EXPECT_THAT(renderCentre(), hasColor(k_red)) << "and back";
        square.setSharedController(nullptr);
    }
    /// A red square whose corners hang on the one bone of a skeleton, which its skin animation of 11 frames slides
    /// along x.
    FSceneModel& addSlidingSkinnedSquare()
    {
        ModelFile points = squarePoints();
        for (std::uint16_t corner = 0; corner < 4; ++corner)
            points.skin.push_back({.position = corner});
        SceneModelFile rest;
        rest.meshes = {{.pointMap = {0, 1, 2, 3}, .indices = {0, 1, 2, 0, 2, 3}, .triangleCount = 2}};
        rest.materials = {"red.mtl"};
        FSceneModel& square = addModel("skinned.mdl", modelBytes(points, rest));
        SkinAnimationFile slide{.frameCount = 11};
        slide.tracks.push_back({.bone = 0});
        slide.tracks[0].position.add(0, {0, 0, 0});
        slide.tracks[0].position.add(10, {10, 0, 0});
        m_context.addFile("rig.skl", SkeletonFile{.bones = {{hashName("hip"), {}, 255}}}.write());
        m_context.addFile("bones.anm", slide.write());
        square.setSkeleton(m_cache.getOrCreate<FSkeleton>("rig.skl"));
        square.setSkinAnimation(m_cache.getOrCreate<FSkinAnimation>("bones.anm"));
        return square;
    }
    /// The files of a red square, seen from either side, whose four corners hang on the first bone of its skeleton.
    static std::pair<ModelFile, SceneModelFile> skinnedSquareFiles()
    {
        ModelFile points = squarePoints();
        for (std::uint16_t corner = 0; corner < 4; ++corner)
            points.skin.push_back({.position = corner});
        SceneModelFile rest;
        rest.meshes = {{.pointMap = {0, 1, 2, 3}, .indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}, .triangleCount = 4}};
        rest.materials = {"red.mtl"};
        return {points, rest};
    }
    /// Two small red squares facing the eye under the light of that file, one at the origin and one 3 to its side;
    /// then the picture of what they show.
    platform::Picture drawLitSquares(const std::string& name, float size, const std::string& light)
    {
        for (const float x : {0, 3}) {
            FSceneModel& square = addModel(fmt::format("{}-{}.mdl", name, x), squareModel("red.mtl"));
            FMatrix4 place;
            place[0] = place[5] = place[10] = size;
            place.setTranslation({x, 0, 0});
            square.setWorld(place);
            square.setLight(m_cache.getOrCreate<FLight>(light));
        }
        render();
        return render();
    }
};

/// The offscreen device, as one that takes textures of no more than 4 texels a side.
class SmallTextureDevice final : public ForwardingDevice {
public:
    static constexpr int k_largest = 4;

    platform::DeviceFeatures features() const override
    {
        platform::DeviceFeatures features = ForwardingDevice::features();
        features.maxTextureSize = k_largest;
        return features;
    }
    std::unique_ptr<platform::Texture> createTexture(const platform::TextureImage& image) override
    {
        if (std::max(image.size.width, image.size.height) > k_largest)
            return nullptr;
        return ForwardingDevice::createTexture(image);
    }
};

class SmallTextureScene : public SceneView {
protected:
    SmallTextureScene()
        : SceneView([](platform::Platform& machine) { machine.drawingDevice = std::make_unique<SmallTextureDevice>(); })
    {
    }
};

} // namespace

// What files and animations write has no opacity in its top byte; a vertex colour only tints.
TEST_F(ScenePicture, VertexColoursTintTheSurface)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& based = addModel("based.mdl", squareModel("white.mtl", 0x00FF0000));
    EXPECT_THAT(drawnCentre(), hasColor(k_red)) << "the base colour";

    FByteTrack green{.colorKeys = {{.slot = 0, .color = {0, 255, 0}}}};
    green.weights.add(0, 255);
    const VertexColorAnimationFile paint{
        .slotSources = {0}, .channels = {green}, .meshes = {{.hasSlots = true, .runs = {{.slots = {{0, 1, 2, 3}}}}}}};
    based.setColorAnimation(&hold<FVertexColorAnimation>("green.vca", paint.write()));
    EXPECT_THAT(renderCentre(), hasColor(k_green)) << "painted by a channel of full weight";
}

// Over the red base colours: a green channel of about half weight blends halfway, and a keyed vertex that is red at
// frame 0 and blue at frame 10 is between the two at frame 5. Keyed colours paint after the slots.
TEST_F(ScenePicture, VertexColoursBlendByAChannelsWeightAndBetweenKeys)
{
    using File = VertexColorAnimationFile;
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& based = addModel("based.mdl", squareModel("white.mtl", 0x00FF0000));
    FPlayController clock;
    clock.setFrameCount(11);
    based.setSharedController(&clock);
    const auto halfGreen = [] {
        FByteTrack green{.colorKeys = {{.slot = 0, .color = {0, 255, 0}}}};
        green.weights.add(0, 128);
        return green;
    };
    const File::Mesh keyedSquare{.keyedVertices = {{0, 1, 2, 3}}};
    const File keyed{.meshes = {keyedSquare},
                     .keyedVertexCount = 1,
                     .keyFrames = {0, 10},
                     .keyedColors = {{File::Rgb{255, 0, 0}, File::Rgb{0, 0, 255}}}};
    File both = keyed;
    both.slotSources = {0};
    both.channels = {halfGreen()};
    both.meshes[0].hasSlots = true;
    both.meshes[0].runs = {{.slots = {{0, 1, 2, 3}}}};
    File blended = both;
    blended.meshes[0].keyedVertices.clear();
    const struct {
        std::string name;
        File file;
        std::vector<std::uint32_t> seen; ///< At frames 0, 5 and 10.
    } cases[] = {{"blended", blended, {0x7F8000, 0x7F8000, 0x7F8000}},
                 {"keyed", keyed, {k_red, 0x7F007F, 0x0000FF}},
                 {"both", both, {k_red, 0x7F007F, 0x0000FF}}};
    for (const auto& [name, file, expected] : cases) {
        SCOPED_TRACE(name);
        based.setColorAnimation(&hold<FVertexColorAnimation>(name + ".vca", file.write()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            clock.frame = 5.0f * static_cast<float>(i);
            EXPECT_THAT(drawnCentre(), hasColor(expected[i])) << "at frame " << clock.frame;
        }
    }
    based.setSharedController(nullptr);
}

// A colour slot fading in green over 100 ms adds to the red base colours as far as its fade has come, and keeps the
// whole of it once done. Done as the base animation, it is handed over instead, in the frame in which it ends, and
// from the next its green takes the place of the base colours.
TEST_F(ScenePicture, AColourSlotAddsItsAnimationAsItFadesIn)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& based = addModel("based.mdl", squareModel("white.mtl", 0x00FF0000));
    FByteTrack green{.colorKeys = {{.slot = 0, .color = {0, 255, 0}}}};
    green.weights.add(0, 255);
    const VertexColorAnimationFile paint{
        .slotSources = {0}, .channels = {green}, .meshes = {{.hasSlots = true, .runs = {{.slots = {{0, 1, 2, 3}}}}}}};
    const struct {
        bool becomesBase;
        std::vector<std::uint32_t> seen;
    } cases[] = {{false, {0xFF7F00, 0xFFFF00, 0xFFFF00}}, {true, {0xFF7F00, 0xFF7F00, k_green}}};
    for (const auto& [becomesBase, expected] : cases) {
        SCOPED_TRACE(becomesBase);
        based.setColorAnimation(nullptr);
        based.refreshVertexColours();
        FVertexColorAnimation& glow =
            hold<FVertexColorAnimation>(fmt::format("green{}.vca", becomesBase), paint.write());
        EXPECT_THAT(drawnCentre(), hasColor(k_red));
        ASSERT_NE(based.colorSlots().start(glow, FColorAnimationSlots::Fade::k_in, 100, becomesBase), nullptr);
        std::vector<std::uint32_t> seen;
        for (int frame = 0; frame < 3; ++frame) {
            m_clock.advance(50);
            seen.push_back(renderCentre() & 0xFFFFFF);
        }
        EXPECT_THAT(seen, testing::ElementsAreArray(expected));
        EXPECT_EQ(based.colorAnimation(), becomesBase ? &glow : nullptr);
        EXPECT_FALSE(based.colorSlots().isActive());
    }
}

TEST_F(ScenePicture, AMeshWhoseTextureIsMissingShowsItsMaterialsColour)
{
    m_context.addFile("lost.mtl", material({1, 0, 0}, 1, "nowhere.png"));
    addCamera("ahead.cam", lookingAtTheOrigin());
    addModel("lost.mdl", squareModel("lost.mtl"));
    EXPECT_THAT(drawnCentre(), hasColor(k_red));
}

// A mesh without texture coordinates has nothing to lay a texture with: it shows its textured material's own colour.
TEST_F(ScenePicture, AMeshWithoutTextureCoordinatesShowsItsMaterialsColour)
{
    m_context.addFile("green.png", encodePng(Bitmap({1, 1}, FColor::rgba(0, 255, 0)), PngChannels::k_colorAndAlpha));
    m_context.addFile("painted.mtl", material({1, 0, 0}, 1, "green.png"));
    addCamera("ahead.cam", lookingAtTheOrigin());
    SceneModelFile rest;
    rest.meshes = {{.pointMap = {0, 1, 2, 3}, .indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}, .triangleCount = 4}};
    rest.materials = {"painted.mtl"};
    FSceneModel& bare = addModel("bare.mdl", modelBytes(squarePoints(), rest));
    EXPECT_THAT(drawnCentre(), hasColor(k_red));
    EXPECT_EQ(bare.meshes()[0]->layout(), FMesh::Layout{});

    bare.setWorld(translation({0, 0, 1000}));
    addModel("laid.mdl", squareModel("painted.mtl"));
    EXPECT_THAT(drawnCentre(), hasColor(0)) << "red through green, laid on with coordinates";
}

// A square facing the camera, under a directional light that meets it head-on or only grazes it, all of it turned
// as one: the picture does not change with the turn.
TEST_F(ScenePicture, LightsAModelWhereTheLightIsWhicheverWayTheSceneIsTurned)
{
    struct Case {
        int quarters;
        FVector3 direction;
        std::uint32_t seen;
    };
    const Case cases[] = {{0, {0, 0, 1}, k_red},
                          {1, {0, 0, 1}, k_red},
                          {3, {0, 0, 1}, k_red},
                          {0, {1, 0, 0}, k_dark},
                          {1, {1, 0, 0}, k_dark}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& each = cases[i];
        const FMatrix4 turned = turn(each.quarters);
        addCamera(fmt::format("ahead{}.cam", i), lookingAtTheOrigin(transformPoint({0, 0, -10}, turned)));
        FSceneModel& square = addModel(fmt::format("lit{}.mdl", i), squareModel("red.mtl"));
        square.setWorld(turned);
        SceneLightFile lamp{.kind = SceneLightFile::k_directional, .multiplier = 1, .diffuse = {1, 1, 1}};
        const FVector3 direction = transformDirection(each.direction, turned);
        lamp.world[8] = direction.x;
        lamp.world[9] = direction.y;
        lamp.world[10] = direction.z;
        m_context.addFile(fmt::format("lamp{}.lit", i), lamp.write());
        square.setLight(m_cache.getOrCreate<FLight>(fmt::format("lamp{}.lit", i)));
        EXPECT_THAT(drawnCentre(), hasColor(each.seen)) << i;
        empty();
    }
}

// A spot light beside the eye, shining at the origin, on squares of a half-side that puts their corners, where the
// light is worked out, well inside its inner cone of 0.1 radians, two thirds of the way in from the edge of its outer
// cone of 0.2, or outside it; or out of its range. Its constant attenuation of 0.98 makes it a little stronger than
// its colour: a light of 196 / 255 well inside the cone shows 200.
TEST_F(ScenePicture, LightsWithASpotOnlyWithinItsConesAndItsRange)
{
    struct Case {
        float halfSide, range, strength;
        std::uint32_t seen;
    };
    const Case cases[] = {{0.2f, 20, 1, k_red},
                          {0.2f, 20, 196.0f / 255, 0xC80000},
                          {0.5f, 20, 1, 0xAD0000},
                          {1, 20, 1, k_dark},
                          {0.2f, 5, 1, k_dark}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& each = cases[i];
        addCamera(fmt::format("ahead{}.cam", i), lookingAtTheOrigin());
        FSceneModel& square = addModel(fmt::format("lit{}.mdl", i), squareModel("red.mtl"));
        FMatrix4 size;
        size[0] = size[5] = size[10] = each.halfSide;
        square.setWorld(size);
        const SceneLightFile spot{.kind = SceneLightFile::k_spot,
                                  .range = each.range,
                                  .position = {0, 0, -10},
                                  .direction = {0, 0, 1},
                                  .multiplier = 1,
                                  .diffuse = {each.strength, each.strength, each.strength}};
        m_context.addFile(fmt::format("spot{}.lit", i), spot.write());
        square.setLight(m_cache.getOrCreate<FLight>(fmt::format("spot{}.lit", i)));
        EXPECT_THAT(drawnCentre(), hasColor(each.seen)) << each.halfSide << ", " << each.range;
        empty();
    }
}

// A spot light standing 10 before the point (3, 0, 0), aimed straight ahead or slanted at the origin, over two small
// squares, at the origin and at (3, 0, 0): only the square that it is aimed at lies inside its cone, wherever that is.
// The slanted light meets the square at the origin by a cosine of 10 / sqrt(109), and shows 249 of red.
TEST_F(ScenePicture, LightsWithASpotWhereverItStandsAndIsAimed)
{
    struct Case {
        FVector3 direction;
        std::uint32_t atOrigin, aside;
    };
    const Case cases[] = {{{0, 0, 1}, k_dark, k_red}, {{-3, 0, 10}, 0xF90000, k_dark}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& each = cases[i];
        addCamera(fmt::format("ahead{}.cam", i), lookingAtTheOrigin());
        const SceneLightFile spot{.kind = SceneLightFile::k_spot,
                                  .range = 20,
                                  .position = {3, 0, -10},
                                  .direction = normalize(each.direction),
                                  .multiplier = 1,
                                  .diffuse = {1, 1, 1}};
        m_context.addFile(fmt::format("aimed{}.lit", i), spot.write());
        const platform::Picture picture =
            drawLitSquares(fmt::format("aimed{}", i), 0.2f, fmt::format("aimed{}.lit", i));
        EXPECT_THAT(picture.at(k_centre.x, k_centre.y), hasColor(each.atOrigin)) << i;
        EXPECT_THAT(picture.at(k_centre.x + 217, k_centre.y), hasColor(each.aside)) << i;
        empty();
    }
}

// A point light 5 before the origin, of 196 / 255, on two small squares facing the eye: the one at the origin meets
// it head-on and shows 200, as its attenuation of 0.98 makes it; the one 3 to the side meets it at a slant, by a
// cosine of 5 / sqrt(34), and shows 171.5. Both lie beyond a range of 4, and a light without a range reaches them.
TEST_F(ScenePicture, LightsWithAPointLightFromWhereItStands)
{
    struct Case {
        float range;
        std::uint32_t ahead, aside;
    };
    const Case cases[] = {{0, 0xC80000, 0xAB0000}, {20, 0xC80000, 0xAB0000}, {4, k_dark, k_dark}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& each = cases[i];
        addCamera(fmt::format("ahead{}.cam", i), lookingAtTheOrigin());
        const SceneLightFile lamp{.kind = SceneLightFile::k_point,
                                  .range = each.range,
                                  .position = {0, 0, -5},
                                  .multiplier = 1,
                                  .diffuse = {196.0f / 255, 196.0f / 255, 196.0f / 255}};
        m_context.addFile(fmt::format("lamp{}.lit", i), lamp.write());
        const platform::Picture picture = drawLitSquares(fmt::format("lit{}", i), 0.05f, fmt::format("lamp{}.lit", i));
        EXPECT_THAT(picture.at(k_centre.x, k_centre.y), hasColor(each.ahead)) << each.range;
        EXPECT_THAT(picture.at(k_centre.x + 217, k_centre.y), hasColor(each.aside)) << each.range;
        empty();
    }
}

// A red square with a red ambient and a green and blue specular colour, under a white light shining straight into
// the scene with an ambient of a quarter and a red and green glint: the light's multiplier scales what it lights, over
// the ambient; with the scene's diffuse light turned black only the ambient is left; the glint, turned on at a
// strength of 1 and a power of 1, adds the green that both specular colours have where the square reflects the light
// to the eye, as it does at its corners by a cosine of 10 / sqrt(102); at a power of 40 that cosine leaves 0.67 of it.
TEST_F(ScenePicture, LightsBySwitchesAndStrengthsOfTheScenesDescriptor)
{
    ModelMaterialFile shiny;
    shiny.diffuse = {1, 0, 0};
    shiny.ambient = {1, 0, 0};
    shiny.specular = {0, 1, 1};
    shiny.opacity.add(0, 1);
    m_context.addFile("shiny.mtl", shiny.write());
    struct Case {
        const char* name;
        float multiplier;
        bool blackDiffuse, specular;
        float power;
        std::uint32_t seen;
    };
    const Case cases[] = {{"plain", 1, false, false, 1, k_red},
                          {"half", 0.5f, false, false, 1, 0xBF0000},
                          {"ambient", 1, true, false, 1, 0x400000},
                          {"glint", 0.5f, false, true, 1, 0xBFFC00},
                          {"sharp glint", 0.5f, false, true, 40, 0xBFAC00}};
    for (const Case& each : cases) {
        addCamera(fmt::format("{}.cam", each.name), lookingAtTheOrigin());
        FSceneModel& square = addModel(fmt::format("{}.mdl", each.name), squareModel("shiny.mtl"));
        const SceneLightFile lamp{.kind = SceneLightFile::k_directional,
                                  .multiplier = each.multiplier,
                                  .ambient = {0.25f, 0.25f, 0.25f},
                                  .diffuse = {1, 1, 1},
                                  .specular = {1, 1, 0}};
        m_context.addFile(fmt::format("{}.lit", each.name), lamp.write());
        square.setLight(m_cache.getOrCreate<FLight>(fmt::format("{}.lit", each.name)));
        FMaterialDescriptor& descriptor = scene().defaultMaterial();
        descriptor.blackDiffuse = each.blackDiffuse;
        descriptor.specular = each.specular;
        descriptor.specStrength = 1;
        descriptor.specPower = each.power;
        EXPECT_THAT(drawnCentre(), hasColor(each.seen)) << each.name;
        empty();
    }
}

// A white-textured red square drawn as a figure of a class above 3, whose techniques add a rim light, under a light
// shining straight into the scene: the light's rim colour, power and gloss are those of the rim. At a power of almost
// nothing the rim is nearly whole wherever the square faces the eye; at 5.7 it barely reaches a surface that faces it.
// A figure of class 3 is drawn without the rim.
TEST_F(ScenePicture, ShowsTheRimLightOfTheModelsLight)
{
    m_context.addFile("white.png", encodePng(Bitmap({1, 1}, k_white), PngChannels::k_colorAndAlpha));
    m_context.addFile("figure.mtl", material({1, 0, 0}, 1, "white.png"));
    struct Case {
        std::int32_t renderClass;
        float power;
        std::uint32_t seen;
    };
    for (const auto& [renderClass, power, seen] : {Case{4, 0.001f, 0xFF7F00}, {4, 5.7f, k_red}, {3, 0.001f, k_red}}) {
        const std::string name = fmt::format("rim{}-{}", renderClass, power);
        addCamera(name + ".cam", lookingAtTheOrigin());
        FSceneModel& figure = addModel(name + ".mdl", squareModel("figure.mtl"));
        figure.setRenderClass(renderClass);
        const SceneLightFile rimmed{.kind = SceneLightFile::k_directional,
                                    .multiplier = 1,
                                    .diffuse = {1, 1, 1},
                                    .rimPower = power,
                                    .rimGloss = 0.5f,
                                    .rimColor = {0, 1, 0}};
        m_context.addFile(name + ".lit", rimmed.write());
        figure.setLight(m_cache.getOrCreate<FLight>(name + ".lit"));
        EXPECT_THAT(drawnCentre(), hasColor(seen)) << name;
        empty();
    }
}

// A square on the left under a red light and one on the right under a green one, in one scene: each shows the colour
// of its own light, in the first frame that draws them and in the next. The red light, shared by a second scene, shows
// its colour there too.
TEST_F(ScenePicture, LightsEachModelWithTheColoursOfItsOwnLight)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    const auto lamp = [](FVector3 color) {
        return SceneLightFile{.kind = SceneLightFile::k_directional, .multiplier = 1, .diffuse = color}.write();
    };
    m_context.addFile("red.lit", lamp({1, 0, 0}));
    m_context.addFile("green.lit", lamp({0, 1, 0}));
    for (const auto& [x, light] : {std::pair{-2.0f, "red.lit"}, {2.0f, "green.lit"}}) {
        FSceneModel& square = addModel(fmt::format("lit{}.mdl", x), squareModel("white.mtl"));
        square.setWorld(translation({x, 0, 0}));
        square.setLight(m_cache.getOrCreate<FLight>(light));
    }
    render();
    for (int frame = 0; frame < 2; ++frame) {
        const platform::Picture picture = render();
        EXPECT_THAT(picture.at(k_centre.x - 145, k_centre.y), hasColor(k_red)) << frame;
        EXPECT_THAT(picture.at(k_centre.x + 145, k_centre.y), hasColor(k_green)) << frame;
    }

    FRender3DWidget second{m_cache, m_clock};
    second.doSetRect(FRect::at({}, k_screenSize));
    FSceneModel& square = hold<FSceneModel>("second.mdl", squareModel("white.mtl"));
    square.setRenderClass(0);
    square.setFlags(FSceneObject::k_visible);
    square.setLight(m_cache.getOrCreate<FLight>("red.lit"));
    second.scene().addModel(square);
    second.scene().setRoot(&square);
    second.scene().addCamera(*scene().cameras().front());
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_THAT(m_painter.paint([&](FRenderer& renderer) { second.draw(renderer); }).at(k_centre.x, k_centre.y),
                    hasColor(frame ? k_red : k_dark));
    second.scene().clear();
}

// A square whose normals lean aside, under a light that shines straight into the scene, placed by a matrix that
// stretches, shears or mirrors it, is lit as the same square modelled so, with its normals kept square to its
// surface. A turn with an even scale carries the normals as it is.
TEST_F(ScenePicture, AStretchedModelIsLitAsItsSurfaceFaces)
{
    // A twelfth of a turn about the line of sight.
    FMatrix4 stretch, shear, mirror, even = quaternionToMatrix({0, 0, std::sin(0.2618f), std::cos(0.2618f)});
    stretch[0] = 3;
    shear[4] = 1.5f;
    mirror[0] = -3;
    for (const float i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        even[static_cast<std::size_t>(i)] *= 2;
    SceneLightFile lamp{.kind = SceneLightFile::k_directional, .multiplier = 1, .diffuse = {1, 1, 1}};
    m_context.addFile("sun.lit", lamp.write());
    const FVector3 leaning = normalize({0.6f, 0.3f, -0.8f});
    const std::pair<const char*, FMatrix4> cases[] = {
        {"stretch", stretch}, {"shear", shear}, {"mirror", mirror}, {"even", even}};
    for (const auto& [name, matrix] : cases) {
        SCOPED_TRACE(name);
        ModelFile placed = squarePoints();
        placed.normals.assign(4, leaning);
        ModelFile modelled = placed;
        for (FVector3& p : modelled.positions)
            p = transformPoint(p, matrix);
        const FMatrix4 inverse = invert(matrix);
        const auto row = [&](std::size_t r) {
            return FVector3{inverse[4 * r], inverse[4 * r + 1], inverse[4 * r + 2]};
        };
        modelled.normals.assign(4, normalize({dot(row(0), leaning), dot(row(1), leaning), dot(row(2), leaning)}));
        std::vector<std::uint32_t> seen;
        for (const auto& [suffix, points, world] :
             {std::tuple{"placed", placed, matrix}, std::tuple{"modelled", modelled, FMatrix4()}}) {
            addCamera(fmt::format("{}-{}.cam", name, suffix), lookingAtTheOrigin());
            SceneModelFile rest;
            rest.meshes = {
                {.pointMap = {0, 1, 2, 3}, .indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}, .triangleCount = 4}};
            rest.materials = {"red.mtl"};
            FSceneModel& square = addModel(fmt::format("{}-{}.mdl", name, suffix), modelBytes(points, rest));
            square.setWorld(world);
            square.setLight(m_cache.getOrCreate<FLight>("sun.lit"));
            seen.push_back(drawnCentre());
            empty();
        }
        EXPECT_THAT(seen[0], hasColor(seen[1] & 0xFFFFFF));
        EXPECT_GT(seen[0] & 0xFF0000, 0x200000u) << "lit more than by nothing";
    }
}

// Two half-clear squares on the line of sight, added in either order: the nearer is drawn first, so that the farther
// is hidden where they overlap. Mounted on a bone that turns it about, the camera sees them from the other side.
TEST_F(ScenePicture, DrawsTheNearerModelFirstAlongTheLineOfSightOfTheAppliedView)
{
    m_context.addFile("half-red.mtl", material({1, 0, 0}, 0.5f));
    m_context.addFile("half-green.mtl", material({0, 1, 0}, 0.5f));
    m_context.addFile("rig.skl", SkeletonFile{.bones = {{hashName("eye"), {}, 255}}}.write());
    struct Case {
        bool mounted, greenFirst;
        std::uint32_t seen;
    };
    for (const Case& each : {Case{false, false, 0x008000}, Case{false, true, 0x008000}, Case{true, false, 0x800000},
                             Case{true, true, 0x800000}}) {
        const std::string name = fmt::format("{}{}", each.mounted, each.greenFirst);
        FCamera& camera = addCamera(name + ".cam", lookingAtTheOrigin());
        if (each.mounted) {
            // Behind the squares at z = 10, looking back towards the path's eye.
            FSceneModel& rig = hold<FSceneModel>(name + ".mdl", squareModel("red.mtl"));
            rig.setSkeleton(m_cache.getOrCreate<FSkeleton>("rig.skl"));
            rig.skeleton()->bones()[0] = {.key = hashName("eye"), .rotation = {0, 1, 0, 0}, .position = {0, 0, 10}};
            ASSERT_TRUE(camera.mount(&rig, "eye"));
            camera.rig.useBoneFrame = true;
        }
        const auto addRed = [&] { addModel(name + "red.mdl", squareModel("half-red.mtl")); };
        const auto addGreen = [&] {
            addModel(name + "green.mdl", squareModel("half-green.mtl")).setWorld(translation({0, 0, -3}));
        };
        if (each.greenFirst) {
            addGreen();
            addRed();
        } else {
            addRed();
            addGreen();
        }
        EXPECT_THAT(drawnCentre(), hasColor(each.seen)) << name;
        empty();
    }
}

// Models drawn in front sort by how far they are from the far end instead, so that among them the farther is drawn
// first: the nearer half-clear square no longer hides the farther one behind it, and both show where they overlap.
TEST_F(ScenePicture, ModelsDrawnInFrontAreDrawnFarthestFirst)
{
    m_context.addFile("half-red.mtl", material({1, 0, 0}, 0.5f));
    m_context.addFile("half-green.mtl", material({0, 1, 0}, 0.5f));
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& red = addModel("red.mdl", squareModel("half-red.mtl"));
    FSceneModel& green = addModel("green.mdl", squareModel("half-green.mtl"));
    green.setWorld(translation({0, 0, -3}));
    EXPECT_THAT(drawnCentre(), hasColor(0x008000)) << "the nearer first";
    red.setFlags(FSceneObject::k_inFront);
    green.setFlags(FSceneObject::k_inFront);
    EXPECT_THAT(renderCentre(), hasColor(0x408000));
}

// A nearer square whose opacity texture is wholly clear is drawn first, and leaves no depth where it is clear: the red
// square behind it shows through.
TEST_F(ScenePicture, WhatIsWhollyClearHidesNothingBehindIt)
{
    m_context.addFile("clear.png", encodePng(Bitmap({1, 1}, FColor::rgba(0, 0, 0)), PngChannels::k_colorAndAlpha));
    ModelMaterialFile clear;
    clear.diffuse = {0, 1, 0};
    clear.opacity.add(0, 1);
    clear.textures = {{.slot = 6, .name = "clear.png"}};
    m_context.addFile("clear.mtl", clear.write());
    addCamera("ahead.cam", lookingAtTheOrigin());
    addModel("red.mdl", squareModel("red.mtl"));
    addModel("clear.mdl", squareModel("clear.mtl")).setWorld(translation({0, 0, -3}));
    EXPECT_THAT(drawnCentre(), hasColor(k_red));
}

// Where a model lies along the line of sight is where its points are on average, carried by its world matrix: a
// square whose points lie 3 nearer than its world's origin is drawn before one at the origin added ahead of it.
TEST_F(ScenePicture, SortsAModelByTheMeanOfItsPointsInTheWorld)
{
    m_context.addFile("half-red.mtl", material({1, 0, 0}, 0.5f));
    m_context.addFile("half-green.mtl", material({0, 1, 0}, 0.5f));
    addCamera("ahead.cam", lookingAtTheOrigin());
    addModel("red.mdl", squareModel("half-red.mtl"));
    ModelFile points = squarePoints();
    for (FVector3& point : points.positions)
        point.z = -3;
    SceneModelFile rest;
    rest.meshes = {{.pointMap = {0, 1, 2, 3}, .indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}, .triangleCount = 4}};
    rest.materials = {"half-green.mtl"};
    addModel("green.mdl", modelBytes(points, rest));
    EXPECT_THAT(drawnCentre(), hasColor(0x008000));
}

// The camera's clip distances cut what it shows: a square 10 units from the eye shows between a near and a far plane
// on either side of it, and not when both lie before it or both beyond it.
TEST_F(ScenePicture, ShowsOnlyWhatLiesBetweenTheCamerasClipPlanes)
{
    FCamera& camera = addCamera("eye.cam", lookingAtTheOrigin());
    addModel("red.mdl", squareModel("red.mtl"));
    struct Case {
        float nearPlane, farPlane;
        std::uint32_t seen;
    };
    for (const Case& each :
         {Case{1, 10000, k_red}, Case{9.5f, 10.5f, k_red}, Case{10.5f, 100, k_dark}, Case{1, 9.5f, k_dark}}) {
        SCOPED_TRACE(fmt::format("{} to {}", each.nearPlane, each.farPlane));
        FCamera::Viewport viewport = camera.viewport();
        viewport.nearPlane = each.nearPlane;
        viewport.farPlane = each.farPlane;
        camera.setViewport(viewport);
        EXPECT_THAT(drawnCentre(), hasColor(each.seen));
    }
}

// Two half-clear squares a thousandth apart on the line of sight, the farther added first: alone, the nearer is drawn
// first and hides the farther. With a third model a million units behind the eye, all depths move up by a million
// before they are sorted, where the two are too close to tell apart, and are drawn in the order they were added.
TEST_F(ScenePicture, DepthsTooCloseToTellApartAfterTheMoveAreDrawnInTheOrderTheyCame)
{
    m_context.addFile("half-red.mtl", material({1, 0, 0}, 0.5f));
    m_context.addFile("half-green.mtl", material({0, 1, 0}, 0.5f));
    for (const auto& [farAway, seen] : {std::pair{false, 0x008000u}, {true, 0x408000u}}) {
        const std::string name = farAway ? "far" : "near";
        addCamera(name + ".cam", lookingAtTheOrigin());
        addModel(name + "red.mdl", squareModel("half-red.mtl"));
        addModel(name + "green.mdl", squareModel("half-green.mtl")).setWorld(translation({0, 0, -0.001f}));
        if (farAway)
            addModel(name + "behind.mdl", squareModel("red.mtl")).setWorld(translation({0, 0, -1e6f}));
        EXPECT_THAT(drawnCentre(), hasColor(seen)) << name;
        empty();
    }
}

// A camera on its path to the origin that follows a bone with a lag of a half: first straight at the bone, on the red
// square 3 units aside; once the bone is at 9, halfway from there back to where it looked, on the green one at 6.
TEST_F(ScenePicture, ACameraThatFollowsABoneTurnsTowardsItWithItsLag)
{
    m_context.addFile("green.mtl", material({0, 1, 0}));
    m_context.addFile("rig.skl", SkeletonFile{.bones = {{hashName("head"), {}, 255}}}.write());
    FCamera& camera = addCamera("ahead.cam", lookingAtTheOrigin());
    addModel("red.mdl", squareModel("red.mtl")).setWorld(translation({3, 0, 0}));
    addModel("green.mdl", squareModel("green.mtl")).setWorld(translation({6, 0, 0}));
    EXPECT_THAT(drawnCentre(), hasColor(k_dark)) << "on its path, between the two";

    FSceneModel& rig = hold<FSceneModel>("rig.mdl", squareModel("red.mtl"));
    rig.setSkeleton(m_cache.getOrCreate<FSkeleton>("rig.skl"));
    rig.skeleton()->bones()[0].position = {3, 0, 0};
    ASSERT_TRUE(camera.follow(&rig, "head", 0.5f));
    EXPECT_THAT(renderCentre(), hasColor(k_red));
    rig.skeleton()->bones()[0].position = {9, 0, 0};
    EXPECT_THAT(renderCentre(), hasColor(k_green));
    ASSERT_TRUE(camera.follow(nullptr, "", 0));
    EXPECT_THAT(renderCentre(), hasColor(k_dark)) << "back on its path";
}

// Its node animation puts it at the origin at frame 0 and out of sight at frame 10.
TEST_F(ScenePicture, AModelMovesFromFrameToFrame)
{
    ModelAnimationFile slide;
    slide.position.add(0, {0, 0, 0});
    slide.position.add(10, {10, 0, 0});
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& square = addModel("slider.mdl", squareModel("red.mtl"));
    m_context.addFile("slide.anm", slide.write());
    square.setNodeAnimation(m_cache.getOrCreate<FNodeAnimation>("slide.anm"));
    expectGoneAtFrame10AndBackAt0(square);
}

// A sliding square that a second view shows too, both drawn in each frame: it moves on by the frame's time once, as
// in one view, not once in each.
TEST_F(ScenePicture, AModelInTwoViewsMovesOnOnceAFrame)
{
    ModelAnimationFile slide;
    slide.position.add(0, {0, 0, 0});
    slide.position.add(100, {100, 0, 0});
    FCamera& camera = addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& square = addModel("slider.mdl", squareModel("red.mtl"));
    m_context.addFile("slide.anm", slide.write());
    square.setNodeAnimation(m_cache.getOrCreate<FNodeAnimation>("slide.anm"));
    square.nodeController().setFrameCount(101);
    FRender3DWidget second{m_cache, m_clock};
    second.doSetRect(FRect::at({}, k_screenSize));
    second.scene().addModel(square);
    second.scene().setRoot(&square);
    second.scene().addCamera(camera);
    for (int frame = 0; frame < 4; ++frame) {
        m_painter.paint([&](FRenderer& renderer) {
            m_widget.draw(renderer);
            second.draw(renderer);
        });
        m_clock.advance(40);
    }
    EXPECT_EQ(square.nodeController().time, 120) << "40 ms in each frame after the first";
    EXPECT_EQ(square.world().translation(), (FVector3{3, 0, 0}));
    second.scene().clear();
}

// A camera whose flight takes it sideways while it looks at a square, shared by a second view half as wide over the
// left of the screen: it flies on by the frame's time once, and each view shows the square in its own proportions,
// some 130 pixels across, not squeezed into the narrow one.
TEST_F(ScenePicture, ACameraInTwoViewsFliesOnOnceAFrameAndTakesTheShapeOfEach)
{
    CameraFile flight = lookingAtTheOrigin();
    flight.frameCount = 101;
    flight.eye = {};
    flight.eye.add(0, {0, 0, -10});
    flight.eye.add(100, {100, 0, -10});
    FCamera& camera = addCamera("sideways.cam", flight);
    FSceneModel& square = addModel("square.mdl", squareModel("red.mtl"));
    FRender3DWidget narrow{m_cache, m_clock};
    narrow.doSetRect(FRect::at({}, {k_screenSize.width / 2, k_screenSize.height}));
    narrow.scene().addModel(square);
    narrow.scene().setRoot(&square);
    narrow.scene().addCamera(camera);
    platform::Picture picture;
    for (int frame = 0; frame < 4; ++frame) {
        picture = m_painter.paint([&](FRenderer& renderer) {
            m_widget.draw(renderer);
            narrow.draw(renderer);
        });
        m_clock.advance(40);
    }
    EXPECT_EQ(camera.controller().time, 120) << "40 ms in each frame after the first";
    for (const int centre : {k_centre.x, k_centre.x / 2}) {
        SCOPED_TRACE(centre);
        EXPECT_THAT(picture.at(centre - 60, k_centre.y), hasColor(k_red));
        EXPECT_THAT(picture.at(centre + 60, k_centre.y), hasColor(k_red));
        EXPECT_THAT(picture.at(centre - 90, k_centre.y), hasColor(k_dark));
        EXPECT_THAT(picture.at(centre + 90, k_centre.y), hasColor(k_dark));
    }
    narrow.scene().clear();
}

// A small square 2 to the right of its model's origin, which a node animation turns a quarter about z over frames 0 to
// 4: between the keys it turns by the blended angle, so that at frame f it stands on the circle of radius 2 at f / 4 of
// a quarter turn, where a straight blend of the two rotations would leave it off the circle and short of that angle;
// past the last key it stands as at the first.
TEST_F(ScenePicture, AModelTurnsBetweenItsRotationKeysAlongTheCircle)
{
    const float eighth = std::numbers::pi_v<float> / 4;
    ModelAnimationFile turn;
    turn.position.add(0, {0, 0, 0});
    turn.rotation.add(0, {0, 0, 0, 1});
    turn.rotation.add(4, {0, 0, std::sin(eighth), std::cos(eighth)});
    m_context.addFile("turn.anm", turn.write());
    ModelFile points = squarePoints();
    for (FVector3& point : points.positions)
        point = {2 + point.x * 0.1f, point.y * 0.1f, 0};
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& square = addModel("turning.mdl", redFromBothSides(points));
    square.setNodeAnimation(m_cache.getOrCreate<FNodeAnimation>("turn.anm"));
    FPlayController clock;
    clock.setFrameCount(5);
    square.setSharedController(&clock);
    constexpr float k_pixelsPerUnit = 217.0f / 3;
    const auto onScreen = [&](float x, float y) {
        return FPoint{k_centre.x + static_cast<int>(std::lround(x * k_pixelsPerUnit)),
                      k_centre.y - static_cast<int>(std::lround(y * k_pixelsPerUnit))};
    };
    render();
    for (const float frame : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}) {
        clock.frame = frame;
        const platform::Picture picture = render();
        const float angle = frame / 4 * std::numbers::pi_v<float> / 2;
        const FPoint seen = onScreen(2 * std::cos(angle), 2 * std::sin(angle));
        EXPECT_THAT(picture.at(seen.x, seen.y), hasColor(k_red)) << "at frame " << frame;
    }
    // Halfway, the straight blend would stand at (1.5, 1.21).
    clock.frame = 2;
    const platform::Picture halfway = render();
    const FPoint straight = onScreen(1.5f, 1.21f);
    EXPECT_THAT(halfway.at(straight.x, straight.y), hasColor(k_dark));
    // Past the last key, the track shows its first: unturned, not held at the quarter turn.
    clock.setFrameCount(6);
    clock.frame = 5;
    const platform::Picture past = render();
    const FPoint unturned = onScreen(2, 0);
    EXPECT_THAT(past.at(unturned.x, unturned.y), hasColor(k_red));
    square.setSharedController(nullptr);
}

// A square of one strip, {0, 1, 3, 2}: its second triangle, (1, 3, 2) as the strip runs, faces the other way until it
// is turned back, and would be culled.
TEST_F(ScenePicture, DrawsBothHalvesOfAStrip)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    SceneModelFile rest;
    rest.meshes = {{.pointMap = {0, 1, 2, 3}, .indices = {0, 1, 3, 2}, .strip = true}};
    rest.materials = {"red.mtl"};
    addModel("strip.mdl", modelBytes(squarePoints(), rest));
    render();
    const platform::Picture picture = render();
    EXPECT_THAT(picture.at(k_centre.x - 30, k_centre.y + 30), hasColor(k_red)) << "the lower left half";
    EXPECT_THAT(picture.at(k_centre.x + 30, k_centre.y - 30), hasColor(k_red)) << "the upper right half";
}

// The square's corners hang on the one bone of a skeleton, which a skin animation slides along x: what is drawn
// follows the bone from frame to frame.
TEST_F(ScenePicture, ASkinnedModelFollowsItsBones)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& square = addSlidingSkinnedSquare();
    expectGoneAtFrame10AndBackAt0(square);
}

// A skinned square linked to a model whose skeleton has its one bone posed far to the side: hanging on no bone, the
// square takes only its link's place, not its skeleton, and stands where its points are.
TEST_F(ScenePicture, ALinkedModelOnNoBoneKeepsItsSkinOffTheSkeletonOfItsLink)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    m_context.addFile("rig.skl", SkeletonFile{.bones = {{hashName("hip"), {}, 255}}}.write());
    FSceneModel& body = addModel("body.mdl", modelBytes(squarePoints(), SceneModelFile{}));
    body.setSkeleton(m_cache.getOrCreate<FSkeleton>("rig.skl"));
    body.skeleton()->bones()[0].position = {10, 0, 0};

    auto [points, rest] = skinnedSquareFiles();
    rest.linkHash = hashName("body.mdl");
    const FSceneModel& square = addModel("cape.mdl", modelBytes(points, rest));
    EXPECT_THAT(drawnCentre(), hasColor(k_red));
    EXPECT_EQ(square.linkedModel(), &body);
}

// A square hanging 2 above the root on the arm of a chain of two bones, whose bind undoes that rest place. The root
// turns a quarter about z, which carries the square 2 to the left, and slides 4 along x over frames 0 to 4, so that at
// frame f the square stands about (f - 2, 0, 0): the arm poses on the root, not the root on the arm, and its place
// between the keys is blended.
TEST_F(ScenePicture, ASkinnedModelOnAChainOfBonesStandsWhereItsPosedBonesCarryIt)
{
    FMatrix4 unhang = translation({0, -2, 0});
    m_context.addFile("chain.skl",
                      SkeletonFile{.bones = {{hashName("root"), {}, 255}, {hashName("arm"), unhang, 0}}}.write());
    SkinAnimationFile pose{.frameCount = 5};
    pose.tracks.resize(2);
    pose.tracks[0].bone = 0;
    pose.tracks[0].position.add(0, {0, 0, 0});
    pose.tracks[0].position.add(4, {4, 0, 0});
    const float eighth = std::numbers::pi_v<float> / 4;
    pose.tracks[0].rotation.add(0, {0, 0, std::sin(eighth), std::cos(eighth)});
    pose.tracks[1].bone = 1;
    pose.tracks[1].position.add(0, {0, 2, 0});
    m_context.addFile("chain.anm", pose.write());

    ModelFile points = squarePoints();
    for (FVector3& point : points.positions)
        point.y += 2;
    for (std::uint16_t corner = 0; corner < 4; ++corner)
        points.skin.push_back({.position = corner, .bones = {1}});
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& square = addModel("chained.mdl", redFromBothSides(points));
    square.setSkeleton(m_cache.getOrCreate<FSkeleton>("chain.skl"));
    square.setSkinAnimation(m_cache.getOrCreate<FSkinAnimation>("chain.anm"));
    FPlayController clock;
    clock.setFrameCount(5);
    square.setSharedController(&clock);
    constexpr float k_pixelsPerUnit = 217.0f / 3;
    render();
    for (const float frame : {0.0f, 1.0f, 2.5f, 4.0f}) {
        clock.frame = frame;
        const platform::Picture picture = render();
        const int centre = k_centre.x + static_cast<int>(std::lround((frame - 2) * k_pixelsPerUnit));
        const int beside = static_cast<int>(std::lround(1.5f * k_pixelsPerUnit));
        EXPECT_THAT(picture.at(centre, k_centre.y), hasColor(k_red)) << "at frame " << frame;
        EXPECT_THAT(picture.at(centre - beside, k_centre.y), hasColor(k_dark)) << "at frame " << frame;
        EXPECT_THAT(picture.at(centre + beside, k_centre.y), hasColor(k_dark)) << "at frame " << frame;
    }
    square.setSharedController(nullptr);
}

// A square whose corners hang on one bone, under a light that meets it head-on: the bone turns it about the vertical
// by a sixth of a turn, so that its normals, turned with it, meet the light at 60 degrees and take half of it, or by a
// half turn, so that they face away from it.
TEST_F(ScenePicture, ASkinnedModelIsLitAsItsBonesTurnItsNormals)
{
    m_context.addFile("rig.skl", SkeletonFile{.bones = {{hashName("hip"), {}, 255}}}.write());
    SceneLightFile lamp{.kind = SceneLightFile::k_directional, .multiplier = 1, .diffuse = {1, 1, 1}};
    lamp.world[8] = 0;
    lamp.world[9] = 0;
    lamp.world[10] = 1;
    m_context.addFile("ahead.lit", lamp.write());
    struct Case {
        float turn; ///< In turns.
        std::uint32_t seen;
    };
    for (const Case& each : {Case{0, k_red}, Case{1.0f / 6, 0x800000}, Case{0.5f, k_dark}}) {
        SCOPED_TRACE(each.turn);
        addCamera(fmt::format("ahead{}.cam", each.turn), lookingAtTheOrigin());
        const auto [points, rest] = skinnedSquareFiles();
        FSceneModel& square = addModel(fmt::format("turned{}.mdl", each.turn), modelBytes(points, rest));
        square.setLight(m_cache.getOrCreate<FLight>("ahead.lit"));
        square.setSkeleton(m_cache.getOrCreate<FSkeleton>("rig.skl"));
        const float half = each.turn * std::numbers::pi_v<float>;
        square.skeleton()->bones()[0].rotation = {0, std::sin(half), 0, std::cos(half)};
        EXPECT_THAT(drawnCentre(), hasColor(each.seen));
        empty();
    }
}

// Without a shared controller, a node animation plays on the model's node controller and a skin animation on its skin
// controller, each stepped by the time of the frame; neither moves the other's.
TEST_F(ScenePicture, EachAnimationPlaysOnTheModelsOwnControllerForIt)
{
    const auto expectGoneAtFrame10AndRoundAgain = [&](FPlayController& own, FPlayController& other) {
        own.setFrameCount(11);
        other.setFrameCount(11);
        EXPECT_THAT(drawnCentre(), hasColor(k_red));
        m_clock.advance(334);
        EXPECT_THAT(renderCentre(), hasColor(k_dark)) << "at frame 10";
        EXPECT_EQ(other.time, 0);
        m_clock.advance(40);
        EXPECT_THAT(renderCentre(), hasColor(k_red)) << "round again at frame 0";
        empty();
    };

    ModelAnimationFile slide;
    slide.position.add(0, {0, 0, 0});
    slide.position.add(10, {10, 0, 0});
    m_context.addFile("slide.anm", slide.write());
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& slider = addModel("slider.mdl", squareModel("red.mtl"));
    slider.setNodeAnimation(m_cache.getOrCreate<FNodeAnimation>("slide.anm"));
    expectGoneAtFrame10AndRoundAgain(slider.nodeController(), slider.skinController());

    addCamera("again.cam", lookingAtTheOrigin());
    FSceneModel& skinned = addSlidingSkinnedSquare();
    expectGoneAtFrame10AndRoundAgain(skinned.skinController(), skinned.nodeController());
}

// A model waiting to join the scene is prepared once it is ready, and leaves the list; until then it waits.
TEST_F(ScenePicture, PreparesAPendingModelOnceItIsReady)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    addModel("root.mdl", squareModel("red.mtl"));
    FSceneModel& waiting = hold<FSceneModel>("waiting.mdl", squareModel("red.mtl"));
    scene().addPending(waiting);
    render();
    EXPECT_EQ(scene().pending().size(), 1u) << "without a render class it is not ready";
    waiting.setRenderClass(0);
    waiting.setFlags(FSceneObject::k_busy);
    render();
    EXPECT_EQ(scene().pending().size(), 1u) << "changed elsewhere";
    waiting.clearFlags(FSceneObject::k_busy);
    render();
    EXPECT_TRUE(scene().pending().empty());
    EXPECT_TRUE(waiting.isInScene());
    EXPECT_TRUE(waiting.flags() & FSceneObject::k_prepared);
    EXPECT_EQ(waiting.referenceCount(), 1) << "the list's reference went with it";

    // One that is in the scene already only leaves the list, ready or not.
    FSceneModel& placed = hold<FSceneModel>("placed.mdl", squareModel("red.mtl"));
    placed.setInScene(true);
    scene().addPending(placed);
    render();
    EXPECT_TRUE(scene().pending().empty());
    EXPECT_FALSE(placed.flags() & FSceneObject::k_prepared);
}

TEST_F(ScenePicture, StepsItsControllersHandsOnItsFrameValueAndLetsGoOfWhatItHolds)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& root = addModel("root.mdl", squareModel("red.mtl"));
    std::array<FPlayController, FSceneRenderer::k_controllerSlots + 1> clocks;
    for (FPlayController& clock : clocks)
        clock.setFrameCount(100);
    for (std::size_t i = 0; i < clocks.size(); ++i)
        EXPECT_EQ(scene().addController(clocks[i]), i < FSceneRenderer::k_controllerSlots) << i;
    scene().setFrameValue(7);
    render();
    m_clock.advance(40);
    render();
    EXPECT_EQ(clocks[0].time, 40);
    EXPECT_EQ(clocks[4].time, 40);
    EXPECT_EQ(clocks[5].time, 0);
    EXPECT_EQ(renderContext().m_frameValue, 7);
    EXPECT_EQ(scene().getFrameValue(), 7);

    FLight& lamp = hold<FLight>("lamp.lit", SceneLightFile{}.write());
    FSceneModel& spare = hold<FSceneModel>("spare.mdl", squareModel("red.mtl"));
    FSceneModel& waiting = hold<FSceneModel>("waiting.mdl", squareModel("red.mtl"));
    scene().addLight(lamp);
    scene().addExtra(spare);
    scene().addPending(waiting);
    EXPECT_EQ(lamp.referenceCount(), 2);
    EXPECT_EQ(root.referenceCount(), 3) << "the test's, the model list's and the root's";
    scene().clear();
    EXPECT_EQ(lamp.referenceCount(), 1);
    EXPECT_EQ(spare.referenceCount(), 1);
    EXPECT_EQ(waiting.referenceCount(), 1) << "never ready, and still let go of";
    EXPECT_EQ(root.referenceCount(), 1);
}

TEST_F(ScenePicture, CommitsTheCachesReplacementsWhenItsCallerAsks)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    FSceneModel& root = addModel("root.mdl", squareModel("red.mtl"));
    m_context.addFile("old.mdl", squareModel("red.mtl"));
    m_context.addFile("new.mdl", squareModel("green.mtl"));
    const ResourceKey old = m_cache.getOrCreate<FSceneModel>("old.mdl")->key();
    FSceneResource* const replacement = m_cache.replace(old, "new.mdl", ResourceKind::k_model, true);
    scene().commitCacheReplacements();
    EXPECT_EQ(m_cache.find<FSceneModel>(old), nullptr);
    EXPECT_THAT(scene().models(), testing::ElementsAre(&root));
    m_cache.release(*replacement);
}

TEST_F(ScenePicture, OutlinesTheViewInGreenWhileStatisticsShow)
{
    addCamera("ahead.cam", lookingAtTheOrigin());
    addModel("root.mdl", squareModel("red.mtl"));
    EXPECT_THAT(render().at(400, 0), hasColor(k_dark));
    context().showStatistics = true;
    const platform::Picture picture = render();
    context().showStatistics = false;
    EXPECT_THAT(picture.at(400, 0), hasColor(k_green)) << "its top edge";
    EXPECT_THAT(picture.at(k_centre.x, k_centre.y), hasColor(k_red));
}

// Seen through an opacity texture of half gray, with no base texture: the material's red at half strength, whether the
// stage's technique or the figures' draws it.
TEST_F(ScenePicture, ASurfaceWithOnlyAnOpacityTextureShowsItsMaterialsColourThroughIt)
{
    m_context.addFile("half.png", encodePng(Bitmap({4, 4}, FColor::rgba(128, 128, 128)), PngChannels::k_colorAndAlpha));
    ModelMaterialFile veiled;
    veiled.diffuse = {1, 0, 0};
    veiled.opacity.add(0, 1);
    veiled.textures = {{.slot = static_cast<std::uint32_t>(TextureRole::k_opacity), .name = "half.png"}};
    m_context.addFile("veiled.mtl", veiled.write());
    addCamera("ahead.cam", lookingAtTheOrigin());
    for (const std::int32_t renderClass : {0, 4}) {
        FSceneModel& model = addModel(fmt::format("veiled{}.mdl", renderClass), squareModel("veiled.mtl"));
        model.setRenderClass(renderClass);
        EXPECT_THAT(drawnCentre(), hasColor(0x800000)) << "render class " << renderClass;
        model.setWorld(translation({0, 0, 1000}));
    }
}

// Columns of red and green, one texel each, 8 wide and 2 or 8 high, on a device that takes no more than 4 a side:
// made smaller to fit, each texel the mean of the columns that it covers, the picture shows an even olive wherever it
// is seen; where the columns are 4 wide they fit, and the texel seen is red.
TEST_F(SmallTextureScene, ShowsATextureTooLargeForTheDeviceMadeSmallerToFit)
{
    struct Case {
        FSize size;
        std::uint32_t seen;
    };
    for (const Case& each : {Case{{8, 2}, 0x808000}, Case{{8, 8}, 0x808000}, Case{{4, 2}, k_red}}) {
        const std::string name = fmt::format("columns{}x{}", each.size.width, each.size.height);
        Bitmap columns(each.size);
        for (int y = 0; y < each.size.height; ++y)
            for (int x = 0; x < each.size.width; ++x)
                columns.at(x, y) = FColor::fromArgb(x % 2 ? 0xFF00FF00 : 0xFFFF0000);
        m_context.addFile(name + ".png", encodePng(columns, PngChannels::k_colorAndAlpha));
        m_context.addFile(name + ".mtl", material({1, 1, 1}, 1, name + ".png"));
        addCamera(name + ".cam", lookingAtTheOrigin());
        addModel(name + ".mdl", squareModel(name + ".mtl", std::nullopt, {0.125f, 0.5f}));
        render();
        EXPECT_THAT(renderCentre(), hasColor(each.seen)) << name;
        empty();
    }
}

// A picture of fine black and white columns, laid once across a square that shows it at a few texels a pixel: its
// smaller levels show it an even grey, where sampling the full picture alone would pick black, white and what lies
// between from pixel to pixel. Close up, the columns show again.
TEST_F(ScenePicture, ShowsAFinePictureFarAwayAsTheMeanOfItsTexels)
{
    Bitmap columns({512, 4});
    for (int y = 0; y < columns.size.height; ++y)
        for (int x = 0; x < columns.size.width; ++x)
            columns.at(x, y) = FColor::fromArgb(x % 2 ? 0xFFFFFFFF : 0xFF000000);
    m_context.addFile("columns.png", encodePng(columns, PngChannels::k_colorAndAlpha));
    m_context.addFile("columns.mtl", material({1, 1, 1}, 1, "columns.png"));
    const Bytes square = texturedSquareModel("columns.mtl");

    // The square is some 145 pixels wide from 10 away, and 1450 from 1 away.
    const auto spread = [&](const std::string& name, FVector3 eye) {
        addCamera(name + ".cam", lookingAtTheOrigin(eye));
        addModel(name + ".mdl", square);
        render();
        const platform::Picture picture = render();
        int darkest = 255, brightest = 0;
        for (int x = k_centre.x - 50; x <= k_centre.x + 50; ++x) {
            const int green = static_cast<int>(picture.at(x, k_centre.y) >> 8 & 0xFF);
            darkest = std::min(darkest, green);
            brightest = std::max(brightest, green);
        }
        empty();
        return std::pair{darkest, brightest};
    };
    const auto [farDarkest, farBrightest] = spread("far", {0, 0, -10});
    EXPECT_GE(farDarkest, 0x70);
    EXPECT_LE(farBrightest, 0x90);
    const auto [nearDarkest, nearBrightest] = spread("near", {0, 0, -1.2f});
    EXPECT_LE(nearDarkest, 0x20);
    EXPECT_GE(nearBrightest, 0xE0);
}

// Three bands, one texel each, across a picture whose sides are not powers of two (3 by 5, then 5 by 3), laid once
// across a square seen face on: each band shows over its third of the square, left to right and top to bottom, with
// nothing of its neighbours in the middle of its third.
TEST_F(ScenePicture, ShowsATextureWhoseSidesAreNoPowersOfTwoWholeAcrossItsSurface)
{
    constexpr std::array<std::uint32_t, 3> k_bands{k_red, k_green, 0x0000FF};
    for (const bool across : {true, false}) {
        const std::string name = across ? "columns" : "rows";
        const FSize size = across ? FSize{3, 5} : FSize{5, 3};
        Bitmap bands(size);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                bands.at(x, y) = FColor::fromArgb(0xFF000000 | k_bands[static_cast<std::size_t>(across ? x : y)]);
        m_context.addFile(name + ".png", encodePng(bands, PngChannels::k_colorAndAlpha));
        m_context.addFile(name + ".mtl", material({1, 1, 1}, 1, name + ".png"));
        addCamera(name + ".cam", lookingAtTheOrigin());
        addModel(name + ".mdl", texturedSquareModel(name + ".mtl"));
        render();
        const platform::Picture picture = render();
        // The square is some 145 pixels a side, so each third some 48; no pixel centre lies on a texel's, so a
        // little of the next band is blended in.
        for (int band = 0; band < 3; ++band) {
            const int offset = (band - 1) * 48;
            const FPoint at =
                across ? FPoint{k_centre.x + offset, k_centre.y} : FPoint{k_centre.x, k_centre.y + offset};
            const FColor seen = FColor::fromArgb(picture.at(at.x, at.y));
            const FColor wanted = FColor::fromArgb(k_bands[static_cast<std::size_t>(band)]);
            EXPECT_LE(std::max({std::abs(seen.r - wanted.r), std::abs(seen.g - wanted.g), std::abs(seen.b - wanted.b)}),
                      8)
                << name << " band " << band << std::hex << ": " << picture.at(at.x, at.y);
        }
        empty();
    }
}
