#include "ParticleFiles.h"
#include "framework/files/FFileModule.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FNodeAnimation.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneEmitter.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/formats/AnimationFile.h"

#include <gmock/gmock.h>

#include <cmath>
#include <ranges>
#include <set>

namespace {

/// Keeps what it was last given to draw.
class CountingMesh final : public platform::Mesh {
public:
    void rewrite(std::span<const platform::MeshVertex> vertices) override
    {
        this->vertices.assign(vertices.begin(), vertices.end());
    }
    void rewritePositions(const std::function<void(std::span<platform::MeshVertex>)>& write) override
    {
        write(vertices);
    }
    std::vector<platform::MeshVertex> vertices;
};

/// An emitter of the block, whose pool is the first of a manager, on a clock of its own that the test moves.
class Emitter : public testing::Test {
protected:
    FSceneEmitter& load(const ParticleBlock& block, const FMatrix4& axes = {})
    {
        m_files.mount(makeMemoryFile("spray.emt", emitterFile(block, axes, {1, 2, 3})));
        m_emitter = m_cache.createUnshared<FSceneEmitter>("spray.emt");
        m_clock.setFrameCount(100);
        m_clock.mode = FPlayController::Mode::k_once;
        m_emitter->setSharedController(&m_clock);
        if (m_emitter->particleSystem())
            m_manager.emplace(std::vector{m_emitter->particleSystem()});
        m_context.m_particleManager = m_manager ? &*m_manager : nullptr;
        m_context.m_camera = m_camera;
        if (m_manager) {
            auto mesh = std::make_unique<CountingMesh>();
            m_mesh = mesh.get();
            m_manager->setVertexBuffer(0, std::move(mesh));
        }
        return *m_emitter;
    }
    std::list<FParticleManager::Particle>& particles() { return m_manager->findPool(0)->particles; }
    /// On to a frame of the emitter's clock, then one update.
    void updateAt(float frame)
    {
        m_clock.update(static_cast<std::uint32_t>(std::ceil((frame - m_clock.frame) * FPlayController::k_msPerFrame)));
        m_emitter->update(m_context);
    }

    FFileModule m_files;
    FSceneResourceCache m_cache{m_files};
    FCamera* m_camera = m_cache.createUnshared<FCamera>("none.cam");
    FSceneEmitter* m_emitter = nullptr;
    FPlayController m_clock;
    std::optional<FParticleManager> m_manager;
    CountingMesh* m_mesh = nullptr;
    FRenderContext3D m_context;
};

} // namespace

TEST_F(Emitter, LoadsItsAxesOriginAndParticleSystem)
{
    FMatrix4 axes;
    axes.m[12] = 7;
    const FSceneEmitter& emitter = load({.spawnAmount = 3, .lifeBase = 40, .lifeVariation = 0}, axes);
    EXPECT_TRUE(emitter.isReady());
    EXPECT_EQ(emitter.renderClass(), 0);
    EXPECT_TRUE(emitter.flags() & FSceneObject::k_inFront);
    EXPECT_EQ(emitter.emitterMatrix().m[12], 7);
    EXPECT_EQ(emitter.particleOrigin(), (FVector3{1, 2, 3}));
    ASSERT_NE(emitter.particleSystem(), nullptr);
    EXPECT_EQ(emitter.particleSystem()->spawnAmount, 3);
    EXPECT_EQ(emitter.particleSystem()->lifeSpan, 40);
    m_files.mount(makeMemoryFile("hung.emt", emitterFile({}, {}, {}, {}, 5, 9)));
    const auto* hung = m_cache.createUnshared<FSceneEmitter>("hung.emt");
    EXPECT_EQ(hung->boneKey(), ResourceKey::of(5));
    EXPECT_EQ(hung->linkKey(), ResourceKey::of(9));

    // Cut anywhere, down to a material name without its end, or counting a material more than it names.
    const Bytes whole = emitterFile({}, {}, {}, {"spark.mtl"});
    std::vector<Bytes> damagedFiles;
    for (std::size_t size = 0; size < whole.size(); ++size)
        damagedFiles.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    Bytes overcounted = whole;
    overcounted[whole.size() - sizeof("spark.mtl") - 4] = 2;
    damagedFiles.push_back(overcounted);
    for (const Bytes& bytes : damagedFiles) {
        SCOPED_TRACE(bytes.size());
        m_files.mount(makeMemoryFile("cut.emt", bytes));
        const auto* damaged = m_cache.createUnshared<FSceneEmitter>("cut.emt");
        EXPECT_EQ(damaged->loadState(), LoadState::k_failed);
        EXPECT_EQ(damaged->particleSystem(), nullptr);
        EXPECT_TRUE(damaged->materials().empty());
        EXPECT_FALSE(damaged->flags() & FSceneObject::k_inFront);
        EXPECT_EQ(damaged->renderClass(), FSceneModel::k_noRenderClass);
    }
}

TEST_F(Emitter, SpawnsInItsWindowAtTheSystemsAnglesWhileOldParticlesGoOn)
{
    // Spreads of 0: every particle leaves at exactly the angles.
    const float axisAngle = 0.5f, planeAngle = 0.25f;
    load({.axisAngle = axisAngle,
          .planeAngle = planeAngle,
          .spawnAmount = 3,
          .firstFrame = 0,
          .lastFrame = 1,
          .lifeBase = 50,
          .lifeVariation = 0});
    updateAt(0);
    ASSERT_EQ(particles().size(), 3);
    const FVector3 expected{std::cos(planeAngle) * std::sin(axisAngle), std::cos(axisAngle),
                            -std::sin(planeAngle) * std::sin(axisAngle)};
    for (const FParticleManager::Particle& particle : particles()) {
        EXPECT_NEAR(particle.direction.x, expected.x, 1e-6);
        EXPECT_NEAR(particle.direction.y, expected.y, 1e-6);
        EXPECT_NEAR(particle.direction.z, expected.z, 1e-6);
        EXPECT_EQ(particle.age, 1);
        EXPECT_EQ(particle.initialColour, m_emitter->particleSystem()->colourAt(0));
        EXPECT_EQ(particle.initialSize, m_emitter->particleSystem()->sizeAt(0));
        EXPECT_NEAR(particle.position.y, 2 + expected.y, 1e-6) << "moved once, at speed 1";
    }
    EXPECT_EQ(m_mesh->vertices.size(), 3 * FSceneEmitter::k_verticesPerParticle);

    // Past the window nothing new comes, and what came goes on.
    updateAt(2);
    updateAt(3);
    ASSERT_EQ(particles().size(), 3);
    EXPECT_EQ(particles().front().age, 3);
    EXPECT_NEAR(particles().front().position.y, 2 + 3 * expected.y, 1e-5);

    // Without a camera there is nothing to spawn for.
    m_context.m_camera = nullptr;
    m_clock = {};
    m_emitter->spawn(m_context);
    EXPECT_EQ(particles().size(), 3);
}

// The axis spread takes a particle either way off the axis angle, the plane spread only onwards from the plane angle.
TEST_F(Emitter, SpreadsItsParticlesAboutTheAxisAngleAndOnFromThePlaneAngle)
{
    const float axisAngle = 0.6f, axisSpread = 0.3f, planeAngle = 0.5f, planeSpread = 0.4f;
    load({.axisAngle = axisAngle,
          .axisSpread = axisSpread,
          .planeAngle = planeAngle,
          .planeSpread = planeSpread,
          .spawnAmount = 200,
          .firstFrame = 0,
          .lastFrame = 1,
          .lifeBase = 50,
          .lifeVariation = 0});
    updateAt(0);
    ASSERT_EQ(particles().size(), 200);
    std::vector<float> offAxis, inPlane;
    for (const FParticleManager::Particle& particle : particles()) {
        const FVector3 way = particle.direction;
        offAxis.push_back(std::acos(way.y));
        inPlane.push_back(std::atan2(-way.z, way.x));
    }
    // A hundredth of the range a draw: from the low end up to, not quite, the high one.
    const auto [fewestOff, mostOff] = std::ranges::minmax(offAxis);
    EXPECT_NEAR(fewestOff, axisAngle - axisSpread, 1e-5);
    EXPECT_NEAR(mostOff, axisAngle + 0.98f * axisSpread, 1e-5);
    const auto [fewestIn, mostIn] = std::ranges::minmax(inPlane);
    EXPECT_NEAR(fewestIn, planeAngle, 1e-5);
    EXPECT_NEAR(mostIn, planeAngle + 0.99f * planeSpread, 1e-5);
}

// A particle's life is counted in updates, not in time: a long frame, a short one or one of no time at all each age
// and move every particle by one step, and each spawns the system's amount once, whatever its spawn period.
TEST_F(Emitter, AgesMovesAndSpawnsOnceAnUpdateHoweverLongTheFrame)
{
    load({.spawnAmount = 2, .firstFrame = 0, .lastFrame = 100, .lifeBase = 50, .lifeVariation = 0});
    m_emitter->particleSystem()->spawnPeriod = 500;
    std::size_t updates = 0;
    for (const std::uint32_t ms : {1000u, 10u, 0u, 250u}) {
        SCOPED_TRACE(ms);
        m_clock.update(ms);
        m_context.m_elapsedMs = static_cast<std::int32_t>(ms);
        m_emitter->update(m_context);
        ++updates;
        ASSERT_EQ(particles().size(), 2 * updates);
        EXPECT_EQ(particles().front().age, updates);
        EXPECT_NEAR(particles().front().position.y, 2 + static_cast<float>(updates), 1e-5);
        EXPECT_EQ(particles().back().age, 1);
    }
}

TEST_F(Emitter, AgesEveryParticleButDrawsNoMoreThanAThousand)
{
    load({.spawnAmount = 0, .lifeBase = 3, .lifeVariation = 0});
    m_manager->addParticles(std::vector<FParticleManager::Particle>(1001), 0);
    updateAt(0);
    EXPECT_EQ(m_mesh->vertices.size(), FSceneEmitter::k_maxParticles * FSceneEmitter::k_verticesPerParticle);
    EXPECT_TRUE(std::ranges::all_of(particles(), [](const auto& particle) { return particle.age == 1; }));

    // They live three updates, and are gone at the fourth.
    updateAt(1);
    updateAt(2);
    EXPECT_EQ(particles().size(), 1001);
    updateAt(3);
    EXPECT_TRUE(particles().empty());
    EXPECT_TRUE(m_mesh->vertices.empty());
}

// The farthest from the camera are written first, so that a see-through particle lets those behind it show through;
// those at one depth keep the pool's order.
TEST_F(Emitter, WritesItsParticlesFarthestFirstAndThoseAtOneDepthInThePoolsOrder)
{
    load({.spawnAmount = 0, .lifeBase = 50, .lifeVariation = 0});
    std::vector<FParticleManager::Particle> added(4);
    const FVector3 places[] = {{0, 0, 1}, {0, 0, 5}, {0, 0, 3}, {7, 0, 5}};
    for (std::size_t i = 0; i < added.size(); ++i)
        added[i].position = places[i];
    m_manager->addParticles(added, 0);
    updateAt(0);

    const std::span vertices(m_mesh->vertices);
    ASSERT_EQ(vertices.size(), added.size() * FSceneEmitter::k_verticesPerParticle);
    std::vector<std::pair<float, float>> middles;
    for (std::size_t first = 0; first < vertices.size(); first += FSceneEmitter::k_verticesPerParticle) {
        const auto square = vertices.subspan(first, FSceneEmitter::k_verticesPerParticle);
        const auto [left, right] =
            std::ranges::minmax(square | std::views::transform([](const auto& vertex) { return vertex.position[0]; }));
        const auto [near, far] =
            std::ranges::minmax(square | std::views::transform([](const auto& vertex) { return vertex.position[2]; }));
        middles.emplace_back((left + right) / 2, (near + far) / 2);
    }
    EXPECT_THAT(middles, testing::ElementsAre(testing::Pair(0, 5), testing::Pair(7, 5), testing::Pair(0, 3),
                                              testing::Pair(0, 1)));
}

// Each particle is two triangles over the four corners of a square as wide as its size, lying flat here, each corner
// with the texture's corner and the colour of the curve at the particle's age: its parts cut down to bytes, alpha
// first, then red, green and blue.
TEST_F(Emitter, WritesEachParticleAsASquareOfItsSizeInItsColour)
{
    load(
        {.speed = 0, .spawnAmount = 1, .firstFrame = 0, .lastFrame = 1, .lifeBase = 50, .lifeVariation = 0, .mode = 2});
    FParticleSystem& system = *m_emitter->particleSystem();
    system.setColourCurve({{{0.5f, 0.25f, 0.999f, 0.5f},
                            {0.5f, 0.25f, 0.999f, 0.5f},
                            {0.5f, 0.25f, 0.999f, 0.5f},
                            {0.5f, 0.25f, 0.999f, 0.5f}}});
    updateAt(0);
    ASSERT_EQ(m_mesh->vertices.size(), FSceneEmitter::k_verticesPerParticle);
    const float half = system.sizeAt(1.0f / 50) / 2;
    std::set<std::pair<float, float>> corners[2];
    for (std::size_t i = 0; i < m_mesh->vertices.size(); ++i) {
        const platform::MeshVertex& vertex = m_mesh->vertices[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(vertex.color, 0x7F7F3FFEu);
        const float across = vertex.uv.x * 2 - 1, upward = 1 - vertex.uv.y * 2;
        EXPECT_NEAR(vertex.position[0], 1 + across * half, 1e-5);
        EXPECT_EQ(vertex.position[1], 2);
        EXPECT_NEAR(vertex.position[2], 3 + upward * half, 1e-5);
        corners[i / 3].insert({vertex.uv.x, vertex.uv.y});
    }
    EXPECT_EQ(corners[0].size(), 3);
    EXPECT_EQ(corners[1].size(), 3);
    corners[0].merge(corners[1]);
    EXPECT_EQ(corners[0].size(), 4) << "the two triangles share a diagonal and cover the square";
}

TEST_F(Emitter, WindCarriesItsParticlesAndFrictionSlowsWhatTheyKeep)
{
    load({.spawnAmount = 1, .firstFrame = 0, .lastFrame = 1, .lifeBase = 50, .lifeVariation = 0});
    FParticleSystem& system = *m_emitter->particleSystem();
    system.windSwitch = true;
    system.wind = {0.5f, 0, 0};
    system.friction = 0.5f;
    // Straight up at speed 1, then each update: wind added, half kept as the next update's direction.
    updateAt(0);
    ASSERT_EQ(particles().size(), 1);
    EXPECT_EQ(particles().front().position, (FVector3{1.5f, 3, 3}));
    EXPECT_EQ(particles().front().direction, (FVector3{0.25f, 0.5f, 0}));
    updateAt(2);
    EXPECT_EQ(particles().front().position, (FVector3{2.25f, 3.5f, 3}));
    EXPECT_EQ(particles().front().direction, (FVector3{0.375f, 0.25f, 0}));

    // Without wind, friction does nothing.
    system.windSwitch = false;
    updateAt(3);
    EXPECT_EQ(particles().front().position, (FVector3{2.625f, 3.75f, 3}));
    EXPECT_EQ(particles().front().direction, (FVector3{0.375f, 0.25f, 0}));
}

TEST_F(Emitter, ANodeAnimationCarriesAndTurnsItsAxes)
{
    // Off along (1, 2, 3) over ten frames, turned a quarter about x: the emission axis points along z.
    ModelAnimationFile path;
    path.position.add(0, {0, 0, 0});
    path.position.add(10, {10, 20, 30});
    const float half = std::sqrt(0.5f);
    path.rotation.add(0, {half, 0, 0, half});
    m_files.mount(makeMemoryFile("turn.anm", path.write()));
    FSceneEmitter& emitter =
        load({.spawnAmount = 1, .firstFrame = 0, .lastFrame = 10, .lifeBase = 50, .lifeVariation = 0});
    emitter.setNodeAnimation(m_cache.getOrCreate<FNodeAnimation>("turn.anm"));

    updateAt(5);
    EXPECT_EQ(emitter.particleOrigin(), (FVector3{5, 10, 15}));
    EXPECT_EQ(emitter.emitterMatrix().translation(), (FVector3{5, 10, 15}));
    ASSERT_EQ(particles().size(), 1);
    const FParticleManager::Particle& particle = particles().front();
    EXPECT_NEAR(particle.direction.x, 0, 1e-6);
    EXPECT_NEAR(particle.direction.y, 0, 1e-6);
    EXPECT_NEAR(particle.direction.z, 1, 1e-6);
    EXPECT_NEAR(particle.position.z, 16, 1e-5) << "born at the origin of the frame, and moved once";
    EXPECT_EQ(particle.position.x, 5);
}

// Without a shared controller the emitter's window is that of its node controller, which the frame's time steps only
// while a node animation is linked.
TEST_F(Emitter, StepsItsOwnControllerOnlyWithANodeAnimation)
{
    FSceneEmitter& emitter =
        load({.spawnAmount = 1, .firstFrame = 3, .lastFrame = 10, .lifeBase = 50, .lifeVariation = 0});
    emitter.setSharedController(nullptr);
    FPlayController& own = emitter.nodeController();
    own.setFrameCount(20);
    m_context.m_elapsedMs = 101; // Three frames and a little: 100 ms falls just short.
    emitter.update(m_context);
    emitter.update(m_context);
    EXPECT_EQ(own.time, 0);
    EXPECT_TRUE(particles().empty()) << "still at frame 0, before the window";

    ModelAnimationFile still;
    still.position.add(0, {0, 0, 0});
    m_files.mount(makeMemoryFile("still.anm", still.write()));
    emitter.setNodeAnimation(m_cache.getOrCreate<FNodeAnimation>("still.anm"));
    emitter.update(m_context);
    EXPECT_EQ(own.frame, 3);
    EXPECT_EQ(particles().size(), 1u);
}

TEST_F(Emitter, SpawnsNothingIntoAPoolThatTheManagerLacks)
{
    FSceneEmitter& emitter =
        load({.spawnAmount = 2, .firstFrame = 0, .lastFrame = 10, .lifeBase = 50, .lifeVariation = 0});
    emitter.setPoolIndex(1);
    updateAt(1);
    EXPECT_TRUE(particles().empty()) << "nor into the first";
    EXPECT_TRUE(m_mesh->vertices.empty());
}
