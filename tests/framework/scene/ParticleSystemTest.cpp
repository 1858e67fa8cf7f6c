#include "framework/files/ByteWriter.h"
#include "framework/files/FFileModule.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FParticleSystem.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/formats/ModelMaterialFile.h"

#include <gmock/gmock.h>

#include <set>

namespace {

/// What a particle-system block says; the rest of it is zero.
struct Block {
    std::uint32_t lifeBase = 100;
    std::uint32_t lifeVariation = 20;
    float size = 2;
    std::uint32_t fadeInAge = 25;
    std::uint32_t fadeOutAge = 25;
    std::uint32_t mode = 0;
};

/// A particle-system file: a header that nothing reads, the block, and its materials.
Bytes fileOf(const Block& block, std::vector<std::string> materials = {})
{
    LittleEndianWriter writer;
    writer.writeBytes(Bytes(100));
    for (float value : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        writer.writeFloat(value);
    for (int value : {1, 5, 0})
        writer.writeInt16(value);
    for (std::uint32_t value : {0u, 10u, 0u, block.lifeBase, block.lifeVariation})
        writer.writeInt32(value);
    writer.writeFloat(block.size);
    writer.writeFloat(0);
    for (std::uint32_t value : {block.fadeInAge, block.fadeOutAge, block.mode})
        writer.writeInt32(value);
    writer.writeInt32(static_cast<std::int64_t>(materials.size()));
    for (const std::string& material : materials)
        writer.writeCString(material);
    return writer.take();
}

class ParticleSystem : public testing::Test {
protected:
    FParticleSystem& load(const Block& block, std::vector<std::string> materials = {})
    {
        const std::string name = "effect" + std::to_string(m_systems.size()) + ".prt";
        m_files.mount(makeMemoryFile(name, fileOf(block, std::move(materials))));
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
    } cases[] = {{100, 20, 80, 120}, {10, 20, 10, 30}};
    for (const auto& [base, variation, shortest, longest] : cases) {
        std::set<std::uint32_t> spans;
        for (int draw = 0; draw < 40; ++draw) {
            // Each made anew, so each starts the sequence again: every one of them lives as long.
            const std::uint32_t span = load({.lifeBase = base, .lifeVariation = variation}).lifeSpan;
            EXPECT_GE(span, shortest);
            EXPECT_LE(span, longest);
            spans.insert(span);
        }
        EXPECT_EQ(spans.size(), 1);
    }

    FParticleSystem& system = load({});
    std::set<std::uint32_t> drawn;
    const Bytes file = fileOf({});
    for (int draw = 0; draw < 40; ++draw) {
        LittleEndianReader reader(file);
        reader.skip(100);
        system.readBlock(reader);
        drawn.insert(system.lifeSpan);
    }
    EXPECT_GT(drawn.size(), 5) << "blocks read by one system draw on through the sequence";
}

TEST_F(ParticleSystem, BuildsItsCurvesFromTheBlock)
{
    // Life 100 with fades of 25 puts the middle keys at a quarter and three quarters of the life.
    FParticleSystem& system = load({.lifeBase = 100, .lifeVariation = 0});
    EXPECT_FLOAT_EQ(system.sizeAt(0), 0.01f);
    EXPECT_FLOAT_EQ(system.sizeAt(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(system.sizeAt(1), 0.2f);
    EXPECT_FLOAT_EQ(system.sizeAt(0.125f), (0.01f + 2) / 2);
    EXPECT_THAT(system.colourAt(0), testing::ElementsAre(1, 1, 1, 1)) << "white without materials";
    EXPECT_FLOAT_EQ(system.speedAt(0.9f), 1);
    EXPECT_FALSE(system.flat);

    // The first colour is the first material's.
    ModelMaterialFile red;
    red.diffuse = {1, 0.5f, 0};
    red.opacity.add(0, 1);
    m_files.mount(makeMemoryFile("red.mat", red.write()));
    FParticleSystem& tinted = load({}, {"red.mat"});
    ASSERT_EQ(tinted.materials().size(), 1);
    EXPECT_EQ(tinted.materials()[0]->loadState(), LoadState::k_ready);
    EXPECT_THAT(tinted.colourAt(0), testing::ElementsAre(1, 0.5f, 0, 1));

    FParticleSystem& flat = load({.lifeBase = 100, .lifeVariation = 0, .mode = 2});
    EXPECT_TRUE(flat.flat);
    EXPECT_FLOAT_EQ(flat.size, 90);
    EXPECT_FLOAT_EQ(flat.sizeAt(0.5f), 90);
}

TEST_F(ParticleSystem, ADamagedFileLeavesTheValuesItWasMadeWith)
{
    Bytes bytes = fileOf({});
    bytes.resize(150);
    m_files.mount(makeMemoryFile("short.prt", bytes));
    FParticleSystem system(m_cache);
    system.load("short.prt");
    system.load("missing.prt");
    EXPECT_EQ(system.lifeSpan, 1);
    EXPECT_EQ(system.spawnPeriod, 500);
    EXPECT_FLOAT_EQ(system.size, 2);

    // A life that would come to no frame at all lasts one.
    EXPECT_EQ(load({.lifeBase = 0, .lifeVariation = 0}).lifeSpan, 1);

    // The cache makes them by name too.
    m_files.mount(makeMemoryFile("long.prt", fileOf({.lifeBase = 500, .lifeVariation = 0})));
    auto* cached = m_cache.getOrCreate<FParticleSystem>("long.prt");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->lifeSpan, 500);
}
