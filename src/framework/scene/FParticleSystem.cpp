#include "framework/scene/FParticleSystem.h"

#include "framework/core/FDebug.h"
#include "framework/core/Hash.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FSceneResourceCache.h"

#include <algorithm>
#include <limits>

namespace {

/// What a particle-system file holds before its block, none of which is used.
constexpr std::size_t k_fileHeaderSize = 100;

constexpr FParticleSystem::Colour k_opaqueWhite{1, 1, 1, 1};

} // namespace

FParticleSystem::FParticleSystem(FSceneResourceCache& cache) : FSceneResource(cache)
{
    cache.particleRandom().reseed();
}

/// What a block says, read whole before any of it is taken, so that a damaged one changes nothing.
struct FParticleSystem::Block {
    float axisAngle = 0;
    float axisSpread = 0;
    float planeAngle = 0;
    float planeSpread = 0;
    float speed = 0;
    std::uint16_t spawnAmount = 0;
    std::uint32_t firstFrame = 0;
    std::uint32_t lastFrame = 0;
    std::uint32_t lifeBase = 0;
    std::uint32_t lifeVariation = 0;
    float size = 0;
    std::uint32_t fadeInAge = 0;
    std::uint32_t fadeOutAge = 0;
    std::uint32_t mode = 0;

    static Block read(LittleEndianReader& reader)
    {
        Block block;
        reader.skip(2 * sizeof(float));
        block.axisAngle = reader.readFloat();
        block.axisSpread = reader.readFloat();
        block.planeAngle = reader.readFloat();
        block.planeSpread = reader.readFloat();
        block.speed = reader.readFloat();
        reader.skip(sizeof(float));
        reader.skip(sizeof(std::uint16_t)); // Whether the effect is switched on, which nothing reads.
        block.spawnAmount = reader.readUShort();
        reader.skip(sizeof(std::uint16_t));
        block.firstFrame = reader.readUInt();
        block.lastFrame = reader.readUInt();
        reader.skip(sizeof(std::uint32_t));
        block.lifeBase = reader.readUInt();
        block.lifeVariation = reader.readUInt();
        block.size = reader.readFloat();
        reader.skip(sizeof(float));
        block.fadeInAge = reader.readUInt();
        block.fadeOutAge = reader.readUInt();
        block.mode = reader.readUInt();
        return block;
    }
};

void FParticleSystem::readBlock(LittleEndianReader& reader)
{
    take(Block::read(reader));
}

void FParticleSystem::take(const Block& block)
{
    axisAngle = block.axisAngle;
    axisSpread = block.axisSpread;
    planeAngle = block.planeAngle;
    planeSpread = block.planeSpread;
    speed = block.speed;
    spawnAmount = block.spawnAmount;
    firstFrame = static_cast<float>(block.firstFrame);
    lastFrame = static_cast<float>(block.lastFrame);
    size = block.size;
    fadeInAge = block.fadeInAge;
    fadeOutAge = block.fadeOutAge;
    flat = block.mode == 2;

    if (flat)
        size *= 45;
    // Between base - variation and base + variation frames, or from the base up when the variation is larger.
    const std::uint32_t lifeBase = block.lifeBase;
    const std::uint32_t lifeVariation = block.lifeVariation;
    const std::uint64_t low = lifeBase < lifeVariation ? lifeBase : lifeBase - lifeVariation;
    const std::uint64_t range = std::uint64_t{lifeBase} + lifeVariation - low;
    const double drawn =
        static_cast<double>(cache().particleRandom().next()) * static_cast<double>(range) / FParticleRandom::k_max +
        static_cast<double>(low);
    // A particle that lived no frame would have no age to take its colour and size from; a life past the count of
    // frames can only come from a damaged block.
    lifeSpan = static_cast<std::uint32_t>(std::clamp(drawn, 1.0, double{std::numeric_limits<std::uint32_t>::max()}));
    reciprocalLife = 1.0f / static_cast<float>(lifeSpan);
    setKeyTimes(static_cast<float>(fadeInAge), static_cast<float>(lifeSpan - fadeOutAge));
    spawnPeriod = 1;
    buildCurves();
}

void FParticleSystem::setKeyTimes(float fadeIn, float fadeOut)
{
    const auto life = static_cast<float>(lifeSpan);
    m_keyTimes = {0, fadeIn / life, fadeOut / life};
}

void FParticleSystem::buildCurves()
{
    const std::array<float, 4> times{m_keyTimes[0], m_keyTimes[1], m_keyTimes[2], 1};
    m_sizeCurve.set({0.01f, size, size, 0.1f * size}, times);
    Colour first = k_opaqueWhite;
    if (!m_materials.empty() && m_materials.front()) {
        const auto& diffuse = m_materials.front()->deviceMaterial().diffuse;
        first = {diffuse[0], diffuse[1], diffuse[2], 1};
    }
    m_colourCurve.set({first, k_opaqueWhite, k_opaqueWhite, k_opaqueWhite}, times);
    setConstantSpeed(speed);
}

void FParticleSystem::setConstantSpeed(float value)
{
    m_speedCurve.set({value, value, value, value}, {m_keyTimes[0], m_keyTimes[1], m_keyTimes[2], 1});
}

void FParticleSystem::load(std::string_view path)
{
    const auto bytes = readFile(path);
    if (!bytes)
        return;
    Block block;
    std::vector<std::string> materials;
    try {
        LittleEndianReader reader(*bytes);
        reader.skip(k_fileHeaderSize);
        block = Block::read(reader);
        const std::size_t count = reader.readCount();
        for (std::size_t i = 0; i < count; ++i)
            materials.push_back(reader.readCString());
    } catch (const FDebug::LoomcraftException&) {
        return;
    }
    take(block);
    for (const std::string& name : materials)
        m_materials.push_back(cache().createUnshared<FModelMaterial>(name));
    // Again, now that the first material gives the first colour.
    buildCurves();
}

void FParticleSystem::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    const std::optional<ByteView> entry = container.entry(id);
    if (!entry)
        return;
    try {
        LittleEndianReader reader(*entry);
        reader.skip(k_fileHeaderSize);
        take(Block::read(reader));
    } catch (const FDebug::LoomcraftException&) {
    }
}

void FParticleSystem::releaseReferences()
{
    for (FModelMaterial* material : m_materials)
        if (material)
            cache().release(*material);
}

void FParticleSystem::setMaterial(std::size_t index, std::string_view name)
{
    FDebug::check(index < m_materials.size(), "no such material");
    FModelMaterial*& entry = m_materials[index];
    if (entry && entry->nameHash() == ::hashName(name))
        return;
    const ResourceKey old = entry ? entry->key() : ResourceKey{};
    entry = static_cast<FModelMaterial*>(cache().replace(old, name, ResourceKind::k_material, false));
}

bool FParticleSystem::setMaterialTexture(std::size_t index, std::size_t slot, std::string_view name)
{
    FDebug::check(index < m_materials.size(), "no such material");
    return m_materials[index]->setTexture(slot, name, false);
}

void FParticleSystem::setSizeCurve(const std::array<float, 4>& sizes, const std::array<float, 4>& times)
{
    setKeyTimes(times[1], static_cast<float>(lifeSpan) - times[2]);
    m_sizeCurve.set({sizes[0], sizes[1], sizes[2], 0.1f * sizes[2]}, {m_keyTimes[0], m_keyTimes[1], m_keyTimes[2], 1});
}

void FParticleSystem::setColourCurve(const std::array<Colour, 4>& colours)
{
    m_colourCurve.set(colours, {m_keyTimes[0], m_keyTimes[1], m_keyTimes[2], 1});
}
