#pragma once

#include "framework/core/FMath.h"
#include "framework/files/Bytes.h"

#include <cstdint>

/// The light of a stage. It stands in the camera's space, not the stage's: +z is the line of sight.
struct LightFile {
    enum Type : std::int32_t { k_point = 0, k_spot = 1, k_directional = 2 };

    FMatrix4 matrix; ///< Not used.
    Type type = k_directional;
    float innerCone = 0; ///< Whole angles, in degrees.
    float outerCone = 0;
    float range = 0; ///< The light reaches 2.5 times as far.
    FVector3 position;
    FVector3 direction{0, 0, 1};
    /// Red, green and blue. Materials reflect half, so a surface shows its full colour only in light above 1.
    FVector3 ambient;
    FVector3 diffuse{1, 1, 1};
    FVector3 specular; ///< Not used.

    static LightFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const LightFile&, const LightFile&) = default;
};
