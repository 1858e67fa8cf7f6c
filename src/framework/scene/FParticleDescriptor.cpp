#include "framework/scene/FParticleDescriptor.h"

#include "framework/scene/XmlLists.h"

#include <fmt/core.h>

void FParticleDescriptor::serialize(FXmlSerializer& xml)
{
    xml.serialize("spawnAmount", spawnAmount);
    xml.serialize("spawnPeriod", spawnPeriod);
    xml.serialize("lifeSpan", lifeSpan);
    xml.serialize("visible", visible);
    xml.serialize("offAxis", offAxis);
    xml.serialize("offASpread", offASpread);
    xml.serialize("offPlane", offPlane);
    xml.serialize("offPSpread", offPSpread);
    xml.serialize("frictionFx", frictionFx);
    xml.serialize("friction", friction);
    xml.serialize("gravityFx", gravityFx);
    xml.serialize("windFx", windFx);
    std::array<float, 3> windList{wind.x, wind.y, wind.z};
    serializeScaledList<float>(xml, "wind", windList);
    wind = {windList[0], windList[1], windList[2]};
    serializeScaledList<float>(xml, "size", size);
    serializeScaledList<std::int32_t>(xml, "timeSize", timeSize);
    colors.resize(4);
    for (std::size_t i = 0; i < colors.size(); ++i)
        serializeScaledList<std::int32_t>(xml, fmt::format("color{}", i), colors[i], 255);
    serializeScaledList<std::int32_t>(xml, "timeColor", timeColor);
    serializeScaledList<float>(xml, "speed", speed);
    serializeScaledList<std::int32_t>(xml, "timeSpeed", timeSpeed);
}

std::array<float, 4> FParticleDescriptor::directionRadians() const
{
    return {offAxis * k_radiansPerDegree, offASpread * k_radiansPerDegree, offPlane * k_radiansPerDegree,
            offPSpread * k_radiansPerDegree};
}
