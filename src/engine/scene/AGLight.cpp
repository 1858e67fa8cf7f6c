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
               .sceneAmbient = {k_sceneAmbient, k_sceneAmbient, k_sceneAmbient}};
    // A directional light reaches everywhere alike, and only a spot has cones.
    if (file.type == LightFile::k_directional)
        return;
    m_light.range = k_rangeFactor * file.range;
    m_light.attenuation = k_attenuation;
    if (file.type == LightFile::k_spot) {
        m_light.innerCone = file.innerCone * k_radiansPerDegree;
        m_light.outerCone = file.outerCone * k_radiansPerDegree;
    }
}
