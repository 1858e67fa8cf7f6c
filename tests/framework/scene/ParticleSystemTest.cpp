#include "ParticleFiles.h"
#include "framework/core/Hash.h"
#include "framework/files/FFileModule.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FParticleManager.h"
#include "framework/scene/FParticleSystem.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/formats/ModelMaterialFile.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

namespace {

/// Blocks that differ only in what a test looks at.
ParticleBlock block(std::uint32_t lifeBase = 100, std::uint32_t lifeVariation = 20, std::uint32_t mode = 0)
{
    return {.lifeBase = lifeBase, .lifeVariation = lifeVariation, .mode = mode};
}

class ParticleSystem : public testing::Test {
protected:
    FParticleSystem& load(const ParticleBlock& block, std::vector<std::string> materials = {})
    {
        const std::string name = "effect" + std::to_string(m_systems.size()) + ".prt";
        m_files.mount(makeMemoryFile(name, particleSystemFile(block, materials)));
        auto& system = *m_systems.emplace_back(std::make_unique<FParticleSystem>(m_cache));
        system.load(name);
        return system;
    }

    FFileModule m_files;
    FSceneResourceCache m_cache{m_files};
    std::vector<std::unique_ptr<FParticleSystem>> m_systems;
};

} // namespace

TEST_F(ParticleSystem, LivesWithinItsVariationAndDrawsTheSameSpansEachTimeItIsMade)
{
    const struct {
        std::uint32_t base, variation, shortest, longest;
    } cases[] = {{100, 20, 80, 120}, {10, 20, 10, 30}, {0, 0, 1, 1}}; // Not one frame, which would have no age.
    for (const auto& [base, variation, shortest, longest] : cases) {
        std::set<std::uint32_t> spans;
        for (int draw = 0; draw < 40; ++draw) {
            // Each made anew, so each starts the sequence again: every one of them lives as long.
            const std::uint32_t span = load(block(base, variation)).lifeSpan;
            EXPECT_GE(span, shortest);
            EXPECT_LE(span, longest);
            spans.insert(span);
        }
        EXPECT_EQ(spans.size(), 1);
    }

    const auto drawnSpans = [this](const ParticleBlock& read) {
        FParticleSystem& system = load(read);
        std::set<std::uint32_t> drawn;
        const Bytes file = particleSystemFile(read);
        for (int draw = 0; draw < 40; ++draw) {
            LittleEndianReader reader(file);
            reader.skip(100);
            system.readBlock(reader);
            drawn.insert(system.lifeSpan);
        }
        return drawn;
    };
    EXPECT_GT(drawnSpans(block()).size(), 5) << "blocks read by one system draw on through the sequence";
    // A variation as large as the base reaches from no frame, taken as one, to twice the base.
    const std::set<std::uint32_t> even = drawnSpans(block(50, 50));
    EXPECT_LT(*even.begin(), 50);
    EXPECT_GE(*even.begin(), 1);
    EXPECT_LE(*even.rbegin(), 100);

    const FParticleSystem& brief = load(block(0, 0));
    EXPECT_EQ(brief.reciprocalLife, 1);
    EXPECT_TRUE(std::isfinite(brief.sizeAt(0.5f))) << "its curves have keys that are numbers";
}

// The library's generator started from 54321, fifteen bits a draw: the first three draws, worked out from its step
// (times 1103515245, plus 12345, bits 16 to 30), and the span of 80 to 120 frames that the first of them gives.
TEST_F(ParticleSystem, DrawsFromTheLibrarysSequenceStartedAt54321)
{
    FParticleRandom random;
    random.next();
    random.reseed();
    EXPECT_EQ(random.next(), 20455);
    EXPECT_EQ(random.next(), 15578);
    EXPECT_EQ(random.next(), 24411);
    EXPECT_EQ(load(block(100, 20)).lifeSpan, 104) << "20455 * 40 / 32767 + 80, cut to a whole frame";
    EXPECT_EQ(load(block(10, 20)).lifeSpan, 22) << "20455 * 20 / 32767 + 10: from the base up";
    EXPECT_EQ(load(block(50000, 50000)).lifeSpan, 62425) << "20455 * 100000 / 32767: over 32767, not 32768";
}

TEST_F(ParticleSystem, BuildsItsCurvesFromTheBlock)
{
    // Life 100 with fades of 25 puts the middle keys at a quarter and three quarters of the life.
    FParticleSystem& system = load(block(100, 0));
    EXPECT_FLOAT_EQ(system.sizeAt(0), 0.01f);
    EXPECT_FLOAT_EQ(system.sizeAt(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(system.sizeAt(1), 0.2f);
    EXPECT_FLOAT_EQ(system.sizeAt(0.125f), (0.01f + 2) / 2);
    EXPECT_NEAR(system.sizeAt(0.995f), 2 - 1.8f * 0.245f / 0.25f, 1e-5f) << "the last segment runs up to an age of 1";
    EXPECT_THAT(system.colourAt(0), testing::ElementsAre(1, 1, 1, 1)) << "white without materials";
    EXPECT_FLOAT_EQ(system.speedAt(0.9f), 1);
    EXPECT_FALSE(system.flat);

    // The first colour is the first material's, opaque however clear the material is.
    ModelMaterialFile red;
    red.diffuse = {1, 0.5f, 0};
    red.opacity.add(0, 0.25f);
    m_files.mount(makeMemoryFile("red.mat", red.write()));
    FParticleSystem& tinted = load(block(), {"red.mat"});
    ASSERT_EQ(tinted.materials().size(), 1);
    EXPECT_EQ(tinted.materials()[0]->loadState(), LoadState::k_ready);
    EXPECT_THAT(tinted.colourAt(0), testing::ElementsAre(1, 0.5f, 0, 1));

    FParticleSystem& flat = load(block(100, 0, 2));
    EXPECT_TRUE(flat.flat);
    EXPECT_FLOAT_EQ(flat.size, 90);
    EXPECT_FLOAT_EQ(flat.sizeAt(0.5f), 90);
    EXPECT_FALSE(load(block(100, 0, 3)).flat) << "only mode 2 lies flat";
}

// Each field of the block a value of its own, so that one read into another's place shows. Life 100 with fades of 10
// and 30 puts the middle keys at 0.1 and 0.7; a fade-out longer than the life is taken from it in unsigned numbers,
// which puts the third key far past the end, so that the size never falls.
TEST_F(ParticleSystem, TakesEachFieldOfItsBlock)
{
    FParticleSystem& system = load({.axisAngle = 0.1f,
                                    .axisSpread = 0.2f,
                                    .planeAngle = 0.3f,
                                    .planeSpread = 0.4f,
                                    .speed = 3,
                                    .spawnAmount = 6,
                                    .firstFrame = 7,
                                    .lastFrame = 8,
                                    .lifeBase = 100,
                                    .lifeVariation = 0,
                                    .size = 4,
                                    .fadeInAge = 10,
                                    .fadeOutAge = 30});
    EXPECT_THAT((std::array{system.axisAngle, system.axisSpread, system.planeAngle, system.planeSpread}),
                testing::ElementsAre(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(system.speed, 3);
    EXPECT_EQ(system.spawnAmount, 6);
    EXPECT_EQ(system.spawnPeriod, 1);
    EXPECT_EQ(system.firstFrame, 7);
    EXPECT_EQ(system.lastFrame, 8);
    EXPECT_EQ(system.lifeSpan, 100);
    EXPECT_FLOAT_EQ(system.reciprocalLife, 0.01f);
    EXPECT_EQ(system.fadeInAge, 10);
    EXPECT_EQ(system.fadeOutAge, 30);

    EXPECT_FLOAT_EQ(system.speedAt(0), 3);
    EXPECT_FLOAT_EQ(system.speedAt(0.5f), 3) << "the block's speed at every key";
    EXPECT_FLOAT_EQ(system.speedAt(0.9f), 3);
    EXPECT_FLOAT_EQ(system.speedAt(1), 3);
    EXPECT_FLOAT_EQ(system.sizeAt(0.05f), (0.01f + 4) / 2);
    EXPECT_FLOAT_EQ(system.sizeAt(0.1f), 4);
    EXPECT_FLOAT_EQ(system.sizeAt(0.85f), (4 + 0.4f) / 2);

    const FParticleSystem& lingering = load({.lifeBase = 100, .lifeVariation = 0, .size = 4, .fadeOutAge = 200});
    EXPECT_FLOAT_EQ(lingering.sizeAt(0.9f), 4);
    EXPECT_FLOAT_EQ(lingering.sizeAt(1), 4);
}

// As a descriptor sets it up: a life of 100 with fades of 25 puts the middle keys at a quarter and three quarters of
// it, for the colours as for the sizes, the last size a tenth of the third.
TEST_F(ParticleSystem, TakesADescriptorsCurvesAtTheKeyTimesOfItsFades)
{
    FParticleSystem system(m_cache);
    system.lifeSpan = 100;
    system.setSizeCurve({1, 2, 3, 4}, {0, 25, 25, 0});
    system.setColourCurve({{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0}}});
    const auto near = [](FParticleSystem::Colour colour) {
        return testing::Pointwise(testing::FloatNear(1e-6f), colour);
    };
    EXPECT_THAT(system.colourAt(0.125f), near({0.5f, 0.5f, 0, 1}));
    EXPECT_THAT(system.colourAt(0.25f), near({0, 1, 0, 1}));
    EXPECT_THAT(system.colourAt(0.5f), near({0, 0.5f, 0.5f, 1}));
    EXPECT_THAT(system.colourAt(0.875f), near({0.5f, 0.5f, 1, 0.5f}));
    EXPECT_NEAR(system.sizeAt(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(system.sizeAt(0.875f), (3 + 0.3f) / 2, 1e-5f);
}

TEST_F(ParticleSystem, AManagerHasAPoolForEachSystemInItsOrder)
{
    FParticleSystem& first = load(block());
    FParticleSystem& second = load(block());
    FParticleManager manager({&first, &second});
    EXPECT_EQ(manager.findPool(0)->system, &first);
    EXPECT_EQ(manager.findPool(1)->system, &second);
    EXPECT_EQ(manager.findPool(2), nullptr);
}

TEST_F(ParticleSystem, ADamagedFileLeavesTheValuesItWasMadeWith)
{
    Bytes bytes = particleSystemFile(block());
    bytes.resize(150);
    m_files.mount(makeMemoryFile("short.prt", bytes));
    FParticleSystem system(m_cache);
    system.load("short.prt");
    system.load("missing.prt");
    EXPECT_EQ(system.lifeSpan, 1);
    EXPECT_EQ(system.spawnPeriod, 500);
    EXPECT_FLOAT_EQ(system.size, 2);

    // A life that would come to no frame at all lasts one, and one past the count of frames the most it can.
    EXPECT_EQ(load(block(0, 0)).lifeSpan, 1);
    EXPECT_EQ(load(block(0xFFFFFFFF, 0)).lifeSpan, 0xFFFFFFFF);
}

TEST_F(ParticleSystem, SwapsAMaterialOrItsTextureOnlyForAnotherName)
{
    ModelMaterialFile plain;
    plain.opacity.add(0, 1);
    m_files.mount(makeMemoryFile("red.mat", plain.write()));
    m_files.mount(makeMemoryFile("blue.mat", plain.write()));
    FParticleSystem& system = load(block(), {"red.mat"});
    FModelMaterial* red = system.materials()[0];
    const ResourceKey redKey = red->key();
    EXPECT_NE(red->serial(), 0u) << "each system has a material of its own";

    system.setMaterial(0, "red.mat");
    EXPECT_EQ(system.materials()[0], red);
    system.setMaterial(0, "blue.mat");
    FModelMaterial* blue = system.materials()[0];
    EXPECT_EQ(blue->nameHash(), hashName("blue.mat"));
    EXPECT_NE(blue->serial(), 0u) << "a material of its own";
    EXPECT_EQ(blue->source(), red) << "the old one stays until the cache's commit";
    m_cache.commitReplacements();
    EXPECT_EQ(m_cache.find<FModelMaterial>(redKey), nullptr);
    EXPECT_EQ(blue->source(), nullptr);

    EXPECT_TRUE(system.setMaterialTexture(0, 0, "spark.png"));
    EXPECT_FALSE(system.setMaterialTexture(0, 0, "spark.png"));
    EXPECT_EQ(blue->textures().at(0)->nameHash(), hashName("spark.png"));
    EXPECT_NE(blue->textures().at(0)->serial(), 0u) << "and a texture of its own";

    const ResourceKey blueKey = blue->key();
    system.releaseReferences();
    EXPECT_EQ(m_cache.find<FModelMaterial>(blueKey), nullptr) << "given back";
}
