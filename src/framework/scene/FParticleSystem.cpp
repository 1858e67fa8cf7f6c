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
constexpr std::size_t k_blockSize = 78;

constexpr FParticleSystem::Colour k_opaqueWhite{1, 1, 1, 1};

} // namespace

FParticleSystem::FParticleSystem(FSceneResourceCache& cache) : FSceneResource(cache)
{
    cache.particleRandom().reseed();
}

void FParticleSystem::readBlock(LittleEndianReader& reader)
{
    reader.skip(2 * sizeof(float));
    axisAngle = reader.readFloat();
    axisSpread = reader.readFloat();
    planeAngle = reader.readFloat();
    planeSpread = reader.readFloat();
    speed = reader.readFloat();
    reader.skip(sizeof(float));
    reader.skip(sizeof(std::uint16_t)); // Whether the effect is switched on, which nothing reads.
    spawnAmount = reader.readUShort();
    reader.skip(sizeof(std::uint16_t));
    firstFrame = static_cast<float>(reader.readUInt());
    lastFrame = static_cast<float>(reader.readUInt());
    reader.skip(sizeof(std::uint32_t));
    const std::uint32_t lifeBase = reader.readUInt();
    const std::uint32_t lifeVariation = reader.readUInt();
    size = reader.readFloat();
    reader.skip(sizeof(float));
    fadeInAge = reader.readUInt();
    fadeOutAge = reader.readUInt();
    flat = reader.readUInt() == 2;

    if (flat)
        size *= 45;
    // Between base - variation and base + variation frames, or from the base up when the variation is larger.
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
    if (!bytes || !isWhole(*bytes))
        return;
    LittleEndianReader reader(*bytes);
    reader.skip(k_fileHeaderSize);
    readBlock(reader);
    const std::size_t count = reader.readCount();
    for (std::size_t i = 0; i < count; ++i)
        m_materials.push_back(cache().createUnshared<FModelMaterial>(reader.readCString()));
    // Again, now that the first material gives the first colour.
    buildCurves();
}

bool FParticleSystem::isWhole(ByteView bytes)
{
    try {
        LittleEndianReader reader(bytes);
        reader.skip(k_fileHeaderSize + k_blockSize);
        const std::size_t count = reader.readCount();
        for (std::size_t i = 0; i < count; ++i)
            reader.readCString();
        return true;
    } catch (const FDebug::LoomcraftException&) {
        return false;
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
    if (entry && entry->nameHash() == ::nameHash(name))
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
