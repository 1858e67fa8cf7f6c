#include "framework/scene/FEffectPool.h"

#include "framework/core/FDebug.h"
#include "platform/ShadedEffect.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

/// The names are those of the full effect, in the order of the enums; a device may offer fewer, or others between.
template <std::size_t count>
void findAll(std::array<FEffectHandle, count>& handles, const std::vector<std::string_view>& names,
             const std::vector<std::string_view>& offered)
{
    FDebug::check(names.size() == count, "the effect's names and their enum differ");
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
        findAll(m_techniques, platform::shadedEffect().techniques, effect.techniques);
        findAll(m_parameters, platform::shadedEffect().parameters, effect.parameters);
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

void FEffectPool::dropTextures()
{
    for (const EffectParameter texture :
         {EffectParameter::k_texBase, EffectParameter::k_texBase2, EffectParameter::k_texMask,
          EffectParameter::k_texWarp, EffectParameter::k_texOpac})
        setTexture(texture, nullptr);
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
