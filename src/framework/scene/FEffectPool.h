#pragma once

#include "framework/core/FMath.h"
#include "platform/DrawingDevice.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// The techniques of the scene's shading, in the effect's order.
enum class EffectTechnique {
    k_renderScene,
    k_stageUnTextured,
    k_stageDiffTexture,
    k_stageOpacTexture,
    k_stageTwoTexture,
    k_stageMixTextures,
    k_particlesUnTextured,
    k_particlesDiffTex,
    k_particlesOpacTex,
    k_particlesDiffOpacTex,
    k_avatarTextured,
    k_avatarTexturedRWS,
    k_avatarTexturedOpacRWS,
    k_avatarTexturedRWSMix,
    k_count
};

/// The parameters of the scene's shading, in the effect's order.
enum class EffectParameter {
    k_world,
    k_materialDiffuse,
    k_materialAmbient,
    k_materialSpecular,
    k_view,
    k_proj,
    k_viewProj,
    k_uvMatD1,
    k_uvMatD2,
    k_uvMatOp,
    k_lightNum,
    k_lightPos,
    k_lightDir,
    k_lightDiffuse,
    k_lightAmbient,
    k_lightSpecular,
    k_specPowerMultiplier,
    k_topBottomDrop,
    k_cameraPosition,
    k_rangePhiTheta,
    k_attenFalloff,
    k_texMove,
    k_textured,
    k_specular,
    k_difBlack,
    k_rim,
    k_uvAnim,
    k_opacity,
    k_hasBaseTex,
    k_hasBaseTex2,
    k_hasOpacTex,
    k_hasMaskTex,
    k_hasWarpTex,
    k_texBase,
    k_texBase2,
    k_texMask,
    k_texWarp,
    k_texOpac,
    k_isMixed,
    k_mixColor1,
    k_mixColor2,
    k_rimColor,
    k_rimPowerGlossMaMPower,
    k_alphaBetaSigma,
    k_count
};

template <class Enum>
constexpr std::size_t effectIndex(Enum value)
{
    return static_cast<std::size_t>(value);
}

/// Where the device keeps a technique or a parameter: its place in the device's list, or none when the device lacks
/// the name. Whatever is set through an empty handle is dropped, and reads back as zero.
struct FEffectHandle {
    std::int32_t index = -1;

    constexpr bool isEmpty() const { return index < 0; }
    friend constexpr bool operator==(FEffectHandle, FEffectHandle) = default;
};

/// The shading that every 3D object draws with: the techniques and parameters that the device offers, looked up once
/// by name, and the values of those parameters, which persist from one draw to the next as the objects set them and
/// go whole into each draw.
class FEffectPool {
public:
    using Vector4 = std::array<float, 4>;

    /// Looks every name up among those that the device offers, once; later calls do nothing. A device that cannot make
    /// its techniques is a failure.
    void load(platform::DrawingDevice& device);
    bool isLoaded() const { return m_loaded; }

    FEffectHandle handle(EffectTechnique technique) const { return m_techniques[effectIndex(technique)]; }
    FEffectHandle handle(EffectParameter parameter) const { return m_parameters[effectIndex(parameter)]; }

    /// An empty technique keeps the current one.
    void setTechnique(EffectTechnique technique);
    /// None until a technique has been set.
    FEffectHandle technique() const { return m_technique; }

    void setMatrix(EffectParameter parameter, const FMatrix4& matrix);
    void setVector(EffectParameter parameter, const Vector4& vector);
    void setFloat(EffectParameter parameter, float value);
    void setInt(EffectParameter parameter, int value) { setFloat(parameter, static_cast<float>(value)); }
    void setBool(EffectParameter parameter, bool value) { setFloat(parameter, value ? 1.0f : 0.0f); }
    void setTexture(EffectParameter parameter, const platform::Texture* texture);
    /// Empties every texture parameter. Each material gives its textures again before it draws, and a texture that
    /// its cache has deleted since must not be left here for a technique that samples its slot.
    void dropTextures();

    bool getBool(EffectParameter parameter) const;
    float getFloat(EffectParameter parameter) const;
    Vector4 getVector(EffectParameter parameter) const;
    FMatrix4 getMatrix(EffectParameter parameter) const;
    const platform::Texture* getTexture(EffectParameter parameter) const;

    /// The current technique with every parameter's value; none before a technique has been set.
    std::optional<platform::ShadedDraw> draw(BlendMode blend = BlendMode::k_alpha) const;

private:
    platform::ShadedValue* valueOf(EffectParameter parameter);
    const platform::ShadedValue* valueOf(EffectParameter parameter) const;
    void setDefaults();

    std::array<FEffectHandle, effectIndex(EffectTechnique::k_count)> m_techniques{};
    std::array<FEffectHandle, effectIndex(EffectParameter::k_count)> m_parameters{};
    std::vector<platform::ShadedValue> m_values;
    FEffectHandle m_technique;
    bool m_loaded = false;
};
