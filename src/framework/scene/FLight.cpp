#include "framework/scene/FLight.h"

#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FRenderContext3D.h"

#include <atomic>

namespace {

/// Constant, linear and quadratic: a light is a little stronger than its colour, wherever it reaches.
constexpr std::array k_attenuation{0.98f, 0.0f, 0.0f};
/// The reach of a light that has no range of its own: the square root of the largest float, which squares safely.
constexpr float k_farthest = 1.8446743e19f;

/// The last stamp that a light was given.
std::atomic<std::uint64_t> s_stamps = 0;

std::array<float, 4> opaque(FVector3 color)
{
    return {color.x, color.y, color.z, 1};
}

FMaterialDescriptor::Color colorOf(FVector3 color)
{
    return {color.x, color.y, color.z};
}

} // namespace

FLight::FLight(FSceneResourceCache& cache) : FSceneResource(cache)
{
    m_record.kind = Record::Kind::k_point;
    makeRecord();
}

void FLight::load(std::string_view path)
{
    if (std::optional<SceneLightFile> file = readFileAs<SceneLightFile>(path)) {
        m_file = *file;
        makeRecord();
    }
}

void FLight::loadFromContainer(std::uint32_t id, const FResourceContainer& container)
{
    constexpr std::size_t k_entrySize = 180;
    const std::optional<ByteView> entry = container.entry(id);
    if (!entry || entry->size() < k_entrySize)
        return;
    // The entry stops where the file's last word begins.
    Bytes bytes(entry->begin(), entry->begin() + k_entrySize);
    bytes.resize(k_entrySize + 4);
    if (std::optional<SceneLightFile> file = parseAs<SceneLightFile>(bytes)) {
        m_file = *file;
        m_file.rimPower = 3.5f;
        m_file.rimGloss = 0.001f;
        makeRecord();
    }
}

void FLight::makeRecord()
{
    // Of what it held, only the kind stays, so that no light keeps the reach of the kind that it was made as.
    m_record = Record{.kind = m_record.kind};
    m_stamp = ++s_stamps;
    m_record.diffuse = opaque(m_file.diffuse);
    m_record.specular = opaque(m_file.specular);
    m_record.ambient = opaque(m_file.ambient);
    switch (m_file.kind) {
    case SceneLightFile::k_point:
        // It shines from the file's place as a spot does, all round, and as far as the file's range; a file that
        // gives none reaches as far as a light can.
        m_record.kind = Record::Kind::k_point;
        m_record.position = m_file.position;
        m_record.range = m_file.range > 0 ? m_file.range : k_farthest;
        m_record.falloff = 1;
        m_record.attenuation = k_attenuation;
        m_record.theta = 0;
        m_record.phi = 0;
        break;
    case SceneLightFile::k_spot:
        m_record.kind = Record::Kind::k_spot;
        m_record.position = m_file.position;
        m_record.direction = m_file.direction;
        m_record.range = m_file.range;
        m_record.falloff = 1;
        m_record.attenuation = k_attenuation;
        m_record.theta = 0.1f;
        m_record.phi = 0.2f;
        break;
    case SceneLightFile::k_directional:
        m_record.kind = Record::Kind::k_directional;
        m_record.direction = {m_file.world[8], m_file.world[9], m_file.world[10]};
        break;
    default: break; // Lights as whatever kind it was.
    }
}

void FLight::apply(FRenderContext3D& context)
{
    context.m_light0 = m_record;
    context.m_light0Enabled = true;
    if (!context.m_defaultMaterial || context.m_defaultMaterial->lightStamp == m_stamp)
        return;
    FMaterialDescriptor& descriptor = *context.m_defaultMaterial;
    descriptor.lightStamp = m_stamp;
    descriptor.diffuse = colorOf(m_file.diffuse);
    descriptor.ambient = colorOf(m_file.ambient);
    descriptor.specularColor = colorOf(m_file.specular);
    descriptor.lightMulti = m_file.multiplier;
    descriptor.rimColor = colorOf(m_file.rimColor);
    descriptor.rimPower = m_file.rimPower;
    descriptor.rimGloss = m_file.rimGloss;
}
