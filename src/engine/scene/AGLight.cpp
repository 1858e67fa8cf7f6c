#include "engine/scene/AGLight.h"

#include "engine/formats/LightFile.h"

void AGLight::load(ByteView bytes, AGResourceManager&)
{
    constexpr float k_sceneAmbient = 128.0f / 255;
    constexpr float k_rangeFactor = 2.5f;
    constexpr float k_attenuation = 0.0005f;

    const LightFile file = LightFile::read(bytes);
    m_light = {.kind = static_cast<platform::Light::Kind>(file.type),
               .position = toDevice(file.position),
               .direction = toDevice(file.direction),
               .ambient = toDevice(file.ambient),
               .diffuse = toDevice(file.diffuse),
               .sceneAmbient = {k_sceneAmbient, k_sceneAmbient, k_sceneAmbient},
               .range = k_rangeFactor * file.range,
               .attenuation = k_attenuation,
               .innerCone = file.innerCone * k_radiansPerDegree,
               .outerCone = file.outerCone * k_radiansPerDegree};
}
