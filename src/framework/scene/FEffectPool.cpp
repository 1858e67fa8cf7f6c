#include "framework/scene/FEffectPool.h"

#include "framework/core/FDebug.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::array<std::string_view, static_cast<std::size_t>(EffectTechnique::k_count)> k_techniqueNames = {
    "RenderScene",
    "RenderStageUnTextured",
    "RenderStageDiffTexture",
    "RenderStageOpacTexture",
    "RenderStageTwoTexture",
    "RenderStageMixTextures",
    "RenderParticlesUnTextured",
    "RenderParticlesDiffTex",
    "RenderParticlesOpacTex",
    "RenderParticlesDiffOpacTex",
    "RenderAvatarTextured",
    "RenderAvatarTexturedRWS",
    "RenderAvatarTexturedOpacRWS",
    "RenderAvatarTexturedRWSMix",
};

// The names are the effect's, misspellings and all.
constexpr std::array<std::string_view, static_cast<std::size_t>(EffectParameter::k_count)> k_parameterNames = {
    "g_mWorld",
    "g_MaterialDiffuseColor",
    "g_MaterialAmbientColor",
    "g_MaterialSpecularColor",
    "g_mView",
    "g_mProj",
    "g_mViewProj",
    "g_mUvMatD1",
    "g_mUvMatD2",
    "g_mUvMatOp",
    "g_LightNum",
    "g_LightPos",
    "g_LightDir",
    "g_LightDiffuse",
    "g_LightAmbient",
    "g_LightSpecular",
    "g_mutiplierSpecPower",
    "g_strenghtTopBottomDrop",
    "g_CameraPosition",
    "g_fRangePhiTheta",
    "g_fAttenFalloff",
    "g_texMove",
    "g_textured",
    "g_specular",
    "g_difBlack",
    "g_rim",
    "g_bUvAnim",
    "g_fOpacity",
    "g_bBaseTex",
    "g_bBaseTex2",
    "g_bOpacTex",
    "g_bMaskTex",
    "g_bWarpTex",
    "g_texBase",
    "g_texBase2",
    "g_texMask",
    "g_texWarp",
    "g_texOpac",
    "g_isMixed",
    "g_mixColor1",
    "g_mixColor2",
    "g_rimColor",
    "g_rimPowerGlossMaMPower",
    "g_alphaBetaSigma",
};

template <std::size_t count>
void findAll(std::array<FEffectHandle, count>& handles, const std::array<std::string_view, count>& names,
             const std::vector<std::string_view>& offered)
{
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = std::ranges::find(offered, names[i]);
        handles[i] = {found == offered.end() ? -1 : static_cast<std::int32_t>(found - offered.begin())};
    }
}

} // namespace

void FEffectPool::load(platform::DrawingDevice& device)
{
    if (m_loaded)
        return;
    try {
        const platform::ShadingEffect& effect = device.shadingEffect();
        findAll(m_techniques, k_techniqueNames, effect.techniques);
        findAll(m_parameters, k_parameterNames, effect.parameters);
        m_values.assign(effect.parameters.size(), {});
    } catch (const std::runtime_error& failure) {
        FDebug::Failure().raise("Couldn't create effect. 0 Error: {}", failure.what());
    }
    setDefaults();
    m_loaded = true;
}

/// What the parameters hold before any object sets them: no movement of the coordinates, a white opaque surface.
void FEffectPool::setDefaults()
{
    for (const auto matrix :
         {EffectParameter::k_world, EffectParameter::k_view, EffectParameter::k_proj, EffectParameter::k_viewProj,
          EffectParameter::k_uvMatD1, EffectParameter::k_uvMatD2, EffectParameter::k_uvMatOp})
        setMatrix(matrix, FMatrix4());
    setVector(EffectParameter::k_materialDiffuse, {1, 1, 1, 1});
    setFloat(EffectParameter::k_opacity, 1);
    setBool(EffectParameter::k_textured, true);
}

void FEffectPool::setTechnique(EffectTechnique technique)
{
    if (const FEffectHandle wanted = handle(technique); !wanted.isEmpty())
        m_technique = wanted;
}

platform::ShadedValue* FEffectPool::valueOf(EffectParameter parameter)
{
    const FEffectHandle found = handle(parameter);
    return found.isEmpty() ? nullptr : &m_values[static_cast<std::size_t>(found.index)];
}

const platform::ShadedValue* FEffectPool::valueOf(EffectParameter parameter) const
{
    const FEffectHandle found = handle(parameter);
    return found.isEmpty() ? nullptr : &m_values[static_cast<std::size_t>(found.index)];
}

void FEffectPool::setMatrix(EffectParameter parameter, const FMatrix4& matrix)
{
    if (platform::ShadedValue* value = valueOf(parameter))
        value->numbers = matrix.m;
}

void FEffectPool::setVector(EffectParameter parameter, const Vector4& vector)
{
    if (platform::ShadedValue* value = valueOf(parameter))
        std::ranges::copy(vector, value->numbers.begin());
}

void FEffectPool::setFloat(EffectParameter parameter, float number)
{
    if (platform::ShadedValue* value = valueOf(parameter))
        value->numbers[0] = number;
}

void FEffectPool::setTexture(EffectParameter parameter, const platform::Texture* texture)
{
    if (platform::ShadedValue* value = valueOf(parameter))
        value->texture = texture;
}

bool FEffectPool::getBool(EffectParameter parameter) const
{
    return getFloat(parameter) != 0;
}

float FEffectPool::getFloat(EffectParameter parameter) const
{
    const platform::ShadedValue* value = valueOf(parameter);
    return value ? value->numbers[0] : 0.0f;
}

FEffectPool::Vector4 FEffectPool::getVector(EffectParameter parameter) const
{
    const platform::ShadedValue* value = valueOf(parameter);
    return value ? Vector4{value->numbers[0], value->numbers[1], value->numbers[2], value->numbers[3]} : Vector4{};
}

FMatrix4 FEffectPool::getMatrix(EffectParameter parameter) const
{
    const platform::ShadedValue* value = valueOf(parameter);
    return value ? FMatrix4{value->numbers} : FMatrix4{std::array<float, 16>{}};
}

const platform::Texture* FEffectPool::getTexture(EffectParameter parameter) const
{
    const platform::ShadedValue* value = valueOf(parameter);
    return value ? value->texture : nullptr;
}

std::optional<platform::ShadedDraw> FEffectPool::draw(BlendMode blend) const
{
    if (m_technique.isEmpty())
        return std::nullopt;
    return platform::ShadedDraw{static_cast<std::size_t>(m_technique.index), m_values, blend};
}
