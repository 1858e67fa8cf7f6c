#pragma once

#include <array>
#include <cstdint>
#include <string>

class FXmlSerializer;

/// What the scene's shading needs besides each mesh's own material: the light's colours and strength, the glints,
/// the light from above, below and behind, the rim light, and four switches. The scene renderer keeps one, which
/// meshes copy into the shading of each draw; an XML section can set it.
class FMaterialDescriptor {
public:
    using Color = std::array<float, 3>; ///< Red, green, blue in 0..1.

    /// The switches are not in the section.
    void serialize(FXmlSerializer& xml);

    bool textured = true; ///< When false, no texture is applied.
    bool specular = false;
    bool blackDiffuse = false;
    bool rim = true;
    Color diffuse{0.9f, 1.0f, 1.0f};
    Color ambient{0.01f, 0.01f, 0.01f};
    Color specularColor{1.0f, 1.0f, 1.0f};
    float lightMulti = 1.0f;
    float specPower = 80.21f;
    float specStrength = 0.1f;
    float top = 1.0f;
    float bottom = 1.0f;
    float drop = 1.0f;
    std::wstring name;
    Color rimColor{0.01f, 0.9f, 0.01f};
    float rimPower = 5.7f;
    float rimGloss = 2.5f;
    float rimMA = 3.0f;
    float rimMPower = 4.0f;
    float alpha = 1.0f;
    float beta = 0.11f;
    float sigma = 1.0f;

    /// Whose colours, light multiplier and rim light it holds: the stamp of the light that gave them, 0 for none.
    std::uint64_t lightStamp = 0;
};
