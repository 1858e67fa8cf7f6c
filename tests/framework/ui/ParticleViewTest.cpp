#include "framework/media/image/Png.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FSceneEmitter.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/ParticleFiles.h"
#include "framework/scene/formats/CameraFile.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/ui/SceneView.h"
#include "framework/ui/widgets/FRender3DWidget.h"
#include "support/Drawing.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

constexpr FPoint k_centre{400, 300};

/// A view whose scene has a camera at (0, 0, -10) looking at an emitter at the origin, whose clock the test moves a
/// frame at each render.
class ParticleView : public testing::Test {
protected:
    ParticleView()
    {
        m_context.addModule<FGraphModule>();
        m_context.startModules();
        CameraFile camera;
        camera.frameCount = 1;
        m_widget.doSetRect(FRect::at({}, k_screenSize));
        lookFrom({0, 0, -10});
    }
    ~ParticleView() override
    {
        m_widget.scene().clear();
        for (FCamera* camera : m_cameras)
            m_cache.release(*camera);
        for (FSceneEmitter* emitter : m_emitters)
            m_cache.release(*emitter);
        for (FSceneModel* model : m_models)
            m_cache.release(*model);
    }

    /// From now on the scene is seen from there, looking at the origin.
    void lookFrom(FVector3 eye)
    {
        CameraFile camera;
        camera.frameCount = 1;
        camera.eye.add(0, eye);
        camera.target.add(0, {0, 0, 0});
        camera.fieldOfView.add(0, 45);
        const std::string name = "eye" + std::to_string(m_cameras.size()) + ".cam";
        m_context.addFile(name, camera.write());
        for (FCamera* before : m_cameras)
            before->setActive(false);
        FCamera& now = *m_cameras.emplace_back(m_cache.getOrCreate<FCamera>(name));
        now.setActive(true);
        m_widget.scene().addCamera(now);
    }

    /// Its pool is the next of the view's particle manager.
    FSceneEmitter& addEmitter(const std::string& name, const ParticleBlock& block,
                              const std::vector<std::string>& materials = {}, FVector3 origin = {})
    {
        m_context.addFile(name, emitterFile(block, {}, origin, materials));
        FSceneEmitter& emitter = *m_emitters.emplace_back(m_cache.createUnshared<FSceneEmitter>(name));
        emitter.setPoolIndex(static_cast<std::uint16_t>(m_emitters.size() - 1));
        emitter.setSharedController(&m_clock);
        emitter.setFlags(FSceneObject::k_visible);
        m_widget.scene().addModel(emitter);
        m_widget.scene().setRoot(&emitter);
        std::vector<FParticleSystem*> systems;
        for (FSceneEmitter* each : m_emitters)
            systems.push_back(each->particleSystem());
        m_manager.emplace(systems);
        m_widget.renderContext().m_particleManager = &*m_manager;
        return emitter;
    }

    /// An opaque red square of two units across the line of sight, at that depth along it; drawn from the next frame.
    FSceneModel& addRedSquare(float z)
    {
        if (m_models.empty()) {
            ModelMaterialFile red;
            red.diffuse = {1, 0, 0};
            red.opacity.add(0, 1);
            m_context.addFile("red.mtl", red.write());
        }
        const std::string name = fmt::format("square{}.mdl", m_models.size());
        m_context.addFile(name, squareModel("red.mtl"));
        FSceneModel& square = *m_models.emplace_back(m_cache.getOrCreate<FSceneModel>(name));
        FMatrix4 place;
        place.setTranslation({0, 0, z});
        square.setWorld(place);
        square.setRenderClass(0);
        square.setFlags(FSceneObject::k_visible);
        m_widget.scene().addModel(square);
        return square;
    }

    /// A clock of 100 frames, played once, at its first.
    static FPlayController firstFrame()
    {
        FPlayController clock;
        clock.setFrameCount(100);
        clock.mode = FPlayController::Mode::k_once;
        return clock;
    }

    /// Then the clock a frame on.
    platform::Picture render()
    {
        const platform::Picture picture = m_painter.paint([&](FRenderer& renderer) { m_widget.draw(renderer); });
        m_clock.update(34);
        return picture;
    }
    std::uint32_t renderCentre() { return render().at(k_centre.x, k_centre.y); }

    TestContext m_context{{.preparePlatform = drawOffscreen}};
    Painter& m_painter = m_context.addModule<Painter>();
    FSceneResourceCache m_cache{service<FFileModule>()};
    platform::ManualClock m_renderClock;
    FRender3DWidget m_widget{m_cache, m_renderClock};
    std::vector<FCamera*> m_cameras;
    std::vector<FSceneEmitter*> m_emitters;
    std::vector<FSceneModel*> m_models;
    std::optional<FParticleManager> m_manager;
    FPlayController m_clock = firstFrame();
};

constexpr std::uint32_t k_lit = 0xFFFFFF, k_dark = 0; /// Particles without a material are white.

} // namespace

/// Spawning only at frame 1, when the emitter has been prepared, with nothing to spread or move them.
constexpr ParticleBlock k_spark{.speed = 0,
                                .spawnAmount = 4,
                                .firstFrame = 1,
                                .lastFrame = 2,
                                .lifeBase = 3,
                                .lifeVariation = 0,
                                .size = 4,
                                .fadeInAge = 0,
                                .fadeOutAge = 0};

TEST_F(ParticleView, ShowsAParticleForItsLifeOfThreeUpdates)
{
    addEmitter("spark.emt", k_spark);
    std::vector<std::uint32_t> seen;
    for (int frame = 0; frame < 6; ++frame)
        seen.push_back(renderCentre() & 0xFFFFFF);
    EXPECT_THAT(seen, testing::ElementsAre(k_dark, k_lit, k_lit, k_lit, k_dark, k_dark));
    EXPECT_EQ(m_emitters[0]->particleSystem()->frameCounter, 5u) << "updated at every frame after the first";
}

// Three emitters at the origin, each with one small particle born at frame 1 that leaves at half a unit an update:
// along the emitter's y axis with an axis angle of 0, along its x axis with a quarter turn, and along -x once the
// plane angle turns that half a turn about the axis. A particle has moved once by its first draw.
TEST_F(ParticleView, MovesEachParticleAlongItsDirectionAtItsSpeed)
{
    constexpr float k_pi = std::numbers::pi_v<float>;
    constexpr float k_pixelsPerUnit = 217.0f / 3;
    struct Case {
        float axisAngle, planeAngle;
        FVector3 way;
    };
    const Case cases[] = {{0, 0, {0, 1, 0}}, {k_pi / 2, 0, {1, 0, 0}}, {k_pi / 2, k_pi, {-1, 0, 0}}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ParticleBlock mote = k_spark;
        mote.axisAngle = cases[i].axisAngle;
        mote.planeAngle = cases[i].planeAngle;
        mote.speed = 0.5f;
        mote.spawnAmount = 1;
        mote.lifeBase = 10;
        mote.size = 0.2f;
        addEmitter(fmt::format("mote{}.emt", i), mote);
    }
    render();
    for (int age = 1; age <= 3; ++age) {
        const platform::Picture picture = render();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const FVector3 at = cases[i].way * (0.5f * static_cast<float>(age));
            const int x = k_centre.x + static_cast<int>(std::lround(at.x * k_pixelsPerUnit));
            const int y = k_centre.y - static_cast<int>(std::lround(at.y * k_pixelsPerUnit));
            EXPECT_EQ(picture.at(x, y) & 0xFFFFFF, k_lit) << i << " at age " << age;
        }
        if (age > 1) {
            EXPECT_EQ(picture.at(k_centre.x, k_centre.y) & 0xFFFFFF, k_dark) << "all gone from where they were born";
        }
    }
}

// Two emitters that share a pool, the second's particle 5 units to the right: each particle lives its three updates
// from the frame it is born in, whoever adds it, and is drawn once a frame, half seen as its colour says.
TEST_F(ParticleView, AgesAndDrawsAPoolThatTwoEmittersShareOnceAFrame)
{
    ParticleBlock one = k_spark;
    one.spawnAmount = 1;
    FSceneEmitter& first = addEmitter("first.emt", one);
    addEmitter("second.emt", one, {}, {5, 0, 0}).setPoolIndex(0);
    first.particleSystem()->setColourCurve({{{0, 0, 1, 0.5f}, {0, 0, 1, 0.5f}, {0, 0, 1, 0.5f}, {0, 0, 1, 0.5f}}});
    constexpr int k_right = 362; // 5 units across at 10 away.
    std::vector<std::uint32_t> centre, right;
    for (int frame = 0; frame < 6; ++frame) {
        const platform::Picture picture = render();
        centre.push_back(picture.at(k_centre.x, k_centre.y));
        right.push_back(picture.at(k_centre.x + k_right, k_centre.y));
    }
    const auto shown = [](bool lit) { return hasColor(lit ? 0x000080 : k_dark); };
    EXPECT_THAT(centre,
                testing::ElementsAre(shown(false), shown(true), shown(true), shown(true), shown(false), shown(false)));
    EXPECT_THAT(right,
                testing::ElementsAre(shown(false), shown(true), shown(true), shown(true), shown(false), shown(false)));
    EXPECT_EQ(first.particleSystem()->frameCounter, 5u) << "aged once at every frame after the first";
}

// Two half-clear white particles of one pool, one before the other on the line of sight, the nearer first in the
// pool: the farther shows through the nearer, as it would if it came first, and both stay hidden behind an opaque red
// square set before them.
TEST_F(ParticleView, ASeeThroughParticleHidesNoneBehindItButIsHiddenByWhatStandsBeforeIt)
{
    ParticleBlock one = k_spark;
    one.spawnAmount = 1;
    FSceneEmitter& nearer = addEmitter("nearer.emt", one, {}, {0, 0, -3});
    addEmitter("farther.emt", one).setPoolIndex(0);
    nearer.particleSystem()->setColourCurve({{{1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}}});
    render();
    EXPECT_THAT(renderCentre(), hasColor(0xBFBFBF)) << "white at a half over white at a half";

    addRedSquare(-5);
    render();
    EXPECT_THAT(renderCentre(), hasColor(0xFF0000));
}

// An emitter that is not drawn in front, as one read from a container, is sorted among the models, the nearest first:
// a red square farther off, drawn after its particle, is not drawn over it.
TEST_F(ParticleView, AParticleNotDrawnInFrontStaysBeforeAModelDrawnAfterIt)
{
    ParticleBlock one = k_spark;
    one.spawnAmount = 1;
    addEmitter("among.emt", one, {}, {0, 0, -3}).clearFlags(FSceneObject::k_inFront);
    addRedSquare(5);
    render();
    EXPECT_THAT(renderCentre(), hasColor(k_lit));
}

// An emitter that joins a pool while its particles live draws with the pool's mesh, which keeps them.
TEST_F(ParticleView, KeepsThePoolsParticlesShownWhenAnotherEmitterJoinsIt)
{
    ParticleBlock lasting = k_spark;
    lasting.lifeBase = 10;
    addEmitter("first.emt", lasting);
    render();
    m_context.addFile("second.emt", emitterFile(lasting));
    FSceneEmitter& second = *m_emitters.emplace_back(m_cache.createUnshared<FSceneEmitter>("second.emt"));
    second.setSharedController(&m_clock);
    second.setFlags(FSceneObject::k_visible);
    m_widget.scene().addModel(second);
    std::vector<std::uint32_t> seen;
    for (int frame = 1; frame < 4; ++frame)
        seen.push_back(renderCentre() & 0xFFFFFF);
    EXPECT_THAT(seen, testing::ElementsAre(k_lit, k_lit, k_lit));
}

// A draw of a pool whose system is not visible draws nothing, but makes it visible from the next.
TEST_F(ParticleView, ShowsAHiddenParticleSystemFromTheFrameAfterItsFirstDraw)
{
    FSceneEmitter& emitter = addEmitter("spark.emt", k_spark);
    std::vector<std::uint32_t> seen{renderCentre() & 0xFFFFFF};
    emitter.particleSystem()->visible = false;
    for (int frame = 1; frame < 5; ++frame)
        seen.push_back(renderCentre() & 0xFFFFFF);
    EXPECT_THAT(seen, testing::ElementsAre(k_dark, k_dark, k_lit, k_lit, k_dark));
    EXPECT_TRUE(emitter.particleSystem()->visible);
}

// Flat particles lie in the emitter's x-z plane, whatever the camera: they show from above as from below, and not at
// all edge on.
TEST_F(ParticleView, ShowsFlatParticlesFromEitherSide)
{
    ParticleBlock flat = k_spark;
    flat.mode = 2;
    flat.size = 0.1f; // 4.5 once made flat.
    addEmitter("flat.emt", flat);
    for (const FVector3 eye : {FVector3{0, 10, -2}, FVector3{0, -10, -2}, FVector3{0, 0, -10}}) {
        SCOPED_TRACE(eye.y);
        lookFrom(eye);
        m_clock = firstFrame();
        m_manager->findPool(0)->particles.clear();
        std::vector<std::uint32_t> seen;
        for (int frame = 0; frame < 3; ++frame)
            seen.push_back(renderCentre() & 0xFFFFFF);
        const std::uint32_t shown = eye.y == 0 ? k_dark : k_lit;
        EXPECT_THAT(seen, testing::ElementsAre(k_dark, shown, shown));
    }
}

// The quad shows its texture upright, the way the camera is turned: of one with a quarter of each colour, each corner
// of the particle shows the quarter of its own corner. An opacity texture hides the particle where it is black.
TEST_F(ParticleView, ShowsEachTextureOfItsMaterialTheRightWayUp)
{
    Bitmap quarters({8, 8});
    const FColor corners[2][2] = {{FColor::rgba(255, 0, 0), FColor::rgba(0, 255, 0)},
                                  {FColor::rgba(0, 0, 255), FColor::rgba(255, 255, 0)}};
    Bitmap halves({8, 8});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            quarters.at(x, y) = corners[y / 4][x / 4];
            halves.at(x, y) = x < 4 ? k_black : k_white;
        }
    m_context.addFile("quarters.png", encodePng(quarters, PngChannels::k_colorAndAlpha));
    m_context.addFile("halves.png", encodePng(halves, PngChannels::k_colorAndAlpha));
    const auto material = [&](const std::string& name, std::vector<ModelMaterialFile::Texture> textures) {
        ModelMaterialFile file;
        file.diffuse = {1, 1, 1};
        file.opacity.add(0, 1);
        file.textures = std::move(textures);
        m_context.addFile(name, file.write());
    };
    material("base.mtl", {{.slot = 1, .name = "quarters.png"}});
    material("opacity.mtl", {{.slot = 6, .name = "halves.png"}});
    material("both.mtl", {{.slot = 1, .name = "quarters.png"}, {.slot = 6, .name = "halves.png"}});

    // A quad of 4 units across, 10 away, is some 290 pixels high.
    constexpr int k_off = 70;
    const auto cornersOf = [&](const platform::Picture& picture) {
        std::vector<std::uint32_t> seen;
        for (const int dy : {-k_off, k_off})
            for (const int dx : {-k_off, k_off})
                seen.push_back(picture.at(k_centre.x + dx, k_centre.y + dy) & 0xFFFFFF);
        return seen;
    };
    const struct {
        std::string material;
        std::vector<std::uint32_t> corners;
    } cases[] = {
        {"base.mtl", {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}},
        {"opacity.mtl", {k_dark, k_lit, k_dark, k_lit}},
        {"both.mtl", {k_dark, 0x00FF00, k_dark, 0xFFFF00}},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        m_widget.scene().clear();
        lookFrom({0, 0, -10});
        addEmitter("spark-" + name + ".emt", k_spark, {name});
        m_clock = firstFrame();
        render();
        EXPECT_THAT(cornersOf(render()), testing::ElementsAreArray(expected));
    }
}

// A particle takes the colour of its system's curve at its age, the alpha too: here red to green over its life, and
// half-seen blue at its end.
TEST_F(ParticleView, ColoursEachParticleAlongItsCurve)
{
    ParticleBlock one = k_spark;
    one.spawnAmount = 1;
    FSceneEmitter& emitter = addEmitter("one.emt", one);
    emitter.particleSystem()->setColourCurve({{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}}});
    std::vector<std::uint32_t> seen;
    for (int frame = 0; frame < 5; ++frame)
        seen.push_back(renderCentre());
    EXPECT_THAT(seen, testing::ElementsAre(hasColor(k_dark), hasColor(0xAA5500), hasColor(0x55AA00), hasColor(0x000080),
                                           hasColor(k_dark)));
}

// Untextured, a particle shows its colour through its material's: the teal of its material, whatever the material of
// the last model drawn left for the shading.
TEST_F(ParticleView, TakesTheColourOfItsMaterial)
{
    ModelMaterialFile teal;
    teal.diffuse = {0, 1, 1};
    teal.opacity.add(0, 1);
    m_context.addFile("teal.mtl", teal.write());
    addEmitter("spark.emt", k_spark, {"teal.mtl"});
    render();
    m_widget.renderContext().m_effect.setVector(EffectParameter::k_materialDiffuse, {1, 0, 0, 1});
    EXPECT_THAT(renderCentre(), hasColor(0x00FFFF));
}

// Without a material the particles are as opaque as their own colours, whatever opacity the model before them left.
TEST_F(ParticleView, WithoutAMaterialShowsItsOwnColoursWhole)
{
    addEmitter("spark.emt", k_spark);
    render();
    m_widget.renderContext().m_effect.setFloat(EffectParameter::k_opacity, 0.5f);
    EXPECT_THAT(renderCentre(), hasColor(k_lit));
}

// Particles move in the world's space already: one is drawn where it is, whatever placing the last model drawn left
// for the shading.
TEST_F(ParticleView, DrawsWhereItsParticlesAreWhateverTheLastModelWasMovedBy)
{
    addEmitter("spark.emt", k_spark);
    render();
    FMatrix4 aside;
    aside.m[12] = 5;
    m_widget.renderContext().m_effect.setMatrix(EffectParameter::k_world, aside);
    const platform::Picture picture = render();
    EXPECT_EQ(picture.at(k_centre.x, k_centre.y) & 0xFFFFFF, k_lit);
    EXPECT_EQ(picture.at(k_centre.x + 362, k_centre.y) & 0xFFFFFF, k_dark) << "where 5 units aside would be";
}

// A particle is a square as wide as its size on the curve: 4 units, 10 away, at the 45 degrees of the view, is some
// 290 pixels across; at the end of its life a tenth of that.
TEST_F(ParticleView, MakesEachParticleAsWideAsItsSize)
{
    addEmitter("spark.emt", k_spark);
    const auto spans = [](const platform::Picture& picture, int inside, int outside) {
        std::vector<std::uint32_t> seen;
        for (const FPoint step : {FPoint{1, 0}, FPoint{-1, 0}, FPoint{0, 1}, FPoint{0, -1}})
            for (const int distance : {inside, outside})
                seen.push_back(picture.at(k_centre.x + step.x * distance, k_centre.y + step.y * distance) & 0xFFFFFF);
        return seen;
    };
    const std::vector<std::uint32_t> edge{k_lit, k_dark, k_lit, k_dark, k_lit, k_dark, k_lit, k_dark};
    render();
    EXPECT_EQ(spans(render(), 138, 152), edge);
    render();
    EXPECT_EQ(spans(render(), 11, 18), edge);
}

// Seen from above at an angle, or from the side and behind, the particle still faces the camera square on: as wide and
// as high as seen from in front, where the camera's axes are the world's and a mix-up of them would not show.
TEST_F(ParticleView, FacesACameraTurnedAnyWay)
{
    addEmitter("spark.emt", k_spark);
    const float side = 10 / std::sqrt(2.0f);
    for (const FVector3 eye : {FVector3{0, side, -side}, FVector3{-6, 0, 8}}) {
        SCOPED_TRACE(eye.y);
        lookFrom(eye);
        m_clock = firstFrame();
        m_manager->findPool(0)->particles.clear();
        render();
        const platform::Picture picture = render();
        for (const FPoint step : {FPoint{1, 0}, FPoint{0, 1}, FPoint{-1, 0}, FPoint{0, -1}}) {
            EXPECT_EQ(picture.at(k_centre.x + step.x * 138, k_centre.y + step.y * 138) & 0xFFFFFF, k_lit);
            EXPECT_EQ(picture.at(k_centre.x + step.x * 152, k_centre.y + step.y * 152) & 0xFFFFFF, k_dark);
        }
    }
}
