#pragma once

#include "framework/core/FMath.h"

#include <array>
#include <cstdint>
#include <vector>

class FXmlSerializer;

/// One particle effect as an XML section describes it: how many particles leave and how often, how long they live,
/// in which directions they go, what pushes and slows them, and how their size, speed and colour change with age.
struct FParticleDescriptor {
    using Keys = std::array<float, 4>;
    using Color = std::array<float, 4>; ///< Red, green, blue, alpha in 0..1.

    void serialize(FXmlSerializer& xml);
    /// The four angles in radians: about the axis, its spread, in the plane, its spread.
    std::array<float, 4> directionRadians() const;

    std::int32_t spawnAmount = 5;
    std::int32_t spawnPeriod = 200;
    std::int32_t lifeSpan = 3000;
    bool visible = true;
    float offAxis = 0; ///< Degrees, as are the three after it.
    float offASpread = 0;
    float offPlane = 0;
    float offPSpread = 0;
    bool frictionFx = false;
    float friction = 0.2f;
    bool gravityFx = false;
    bool windFx = false;
    FVector3 wind;
    Keys size{};
    Keys timeSize{};
    /// Read and kept, though the colour keys fall at the size keys' times.
    Keys timeColor{};
    Keys speed{};
    Keys timeSpeed{};
    /// One for each of the four colour keys.
    std::vector<Color> colors;
};
