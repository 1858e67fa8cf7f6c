#include "framework/scene/FParticleDescriptorSet.h"

#include "framework/files/FXmlSerializer.h"

#include <algorithm>

void FParticleDescriptorSet::serialize(FXmlSerializer& xml)
{
    if (!xml.isReading())
        return xml.serialize("partDescriptors", m_descriptors);
    // Each descriptor starts from the defaults, not from the one it replaces; a damaged list replaces none of them.
    std::vector<FParticleDescriptor> descriptors;
    xml.serialize("partDescriptors", descriptors);
    m_descriptors = std::move(descriptors);
    rebuildParticleSystems();
}

namespace {

/// Through single precision, as the effects were tuned with; never below the least.
std::uint32_t framesOf(std::int32_t value, std::int32_t least)
{
    return static_cast<std::uint32_t>(static_cast<float>(std::max(value, least)));
}

} // namespace

void FParticleDescriptorSet::rebuildParticleSystems()
{
    m_particleSystems.clear();
    for (const FParticleDescriptor& descriptor : m_descriptors) {
        auto& system = *m_particleSystems.emplace_back(std::make_unique<FParticleSystem>(*m_cache));
        system.spawnAmount = static_cast<std::uint16_t>(descriptor.spawnAmount);
        system.spawnPeriod = framesOf(descriptor.spawnPeriod, 0);
        system.lifeSpan = framesOf(descriptor.lifeSpan, 1);
        system.reciprocalLife = 1.0f / static_cast<float>(system.lifeSpan);
        system.visible = descriptor.visible;
        const auto [axisAngle, axisSpread, planeAngle, planeSpread] = descriptor.directionRadians();
        system.axisAngle = axisAngle;
        system.axisSpread = axisSpread;
        system.planeAngle = planeAngle;
        system.planeSpread = planeSpread;
        system.frictionSwitch = descriptor.frictionFx;
        system.friction = descriptor.friction;
        system.gravitySwitch = descriptor.gravityFx;
        system.windSwitch = descriptor.windFx;
        system.wind = descriptor.wind;
        system.setSizeCurve(descriptor.size, descriptor.timeSize);
        std::array<FParticleSystem::Colour, 4> colours{};
        std::copy_n(descriptor.colors.begin(), std::min(descriptor.colors.size(), colours.size()), colours.begin());
        system.setColourCurve(colours);
        system.setConstantSpeed(1);
    }
}
