#pragma once

#include "engine/resources/AGResource.h"
#include "framework/core/FMath.h"
#include "platform/DrawingDevice.h"

constexpr platform::Float3 toDevice(FVector3 v)
{
    return {v.x, v.y, v.z};
}

/// The light that a stage gives its avatars.
class AGLight final : public AGResource {
public:
    static constexpr AGResourceType k_type = AGResourceType::k_light;

    const platform::Light& light() const { return m_light; }

private:
    void load(ByteView bytes, AGResourceManager& resources) override;

    platform::Light m_light;
};
