#pragma once

#include "framework/core/FMath.h"
#include "framework/files/Bytes.h"

#include <cstdint>

/// An effect-shaded light file: 184 bytes that place one light, colour it and give the shader's rim light.
struct SceneLightFile {
    /// Any other number is kept as it is, and lights as nothing in particular.
    enum Kind : std::uint32_t {
        k_point = 0,
        k_spot = 1,
        k_directional = 2,
    };

    FMatrix4 world; ///< Its third row is the direction of a directional light.
    std::array<float, 3> unused1{};
    std::uint32_t kind = k_point;
    std::array<float, 3> unused2{};
    float range = 0; ///< Of a point or a spot light, as is its position; the direction is a spot's.
    FVector3 position;
    FVector3 direction;
    float multiplier = 0;
    FVector3 ambient;
    FVector3 diffuse;
    FVector3 specular;
    float rimPower = 0;
    float rimGloss = 0;
    FVector3 rimColor{1, 0, 0}; ///< Red in a light that has read no file.

    static SceneLightFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const SceneLightFile&, const SceneLightFile&) = default;
};
