// The device side of a mesh: its layout, its device mesh and its draw through the effect.

#include "framework/scene/FMaterialDescriptor.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FRenderContext3D.h"

namespace {

using Vector4 = FEffectPool::Vector4;

Vector4 withW(FVector3 v, float w)
{
    return {v.x, v.y, v.z, w};
}

Vector4 withW(const FMaterialDescriptor::Color& color, float w)
{
    return {color[0], color[1], color[2], w};
}

constexpr EffectParameter k_textureSwitches[] = {EffectParameter::k_hasBaseTex, EffectParameter::k_hasBaseTex2,
                                                 EffectParameter::k_hasMaskTex, EffectParameter::k_hasOpacTex,
                                                 EffectParameter::k_hasWarpTex};

/// The light stands in the world, and the mesh draws in the view's space: it goes there too, so that a scene turned
/// as a whole, camera and light with it, looks the same.
void setLight(FEffectPool& effect, const FRenderContext3D& context)
{
    const FDeviceState3D::Light& light = context.m_light0;
    effect.setVector(EffectParameter::k_lightPos, withW(transformPoint(light.position, context.m_lightView), 0));
    effect.setVector(EffectParameter::k_lightDir, withW(transformDirection(light.direction, context.m_lightView), 0));
    effect.setVector(EffectParameter::k_rangePhiTheta, {light.range, light.phi, light.theta, 0});
    effect.setVector(EffectParameter::k_attenFalloff,
                     {light.attenuation[0], light.attenuation[1], light.attenuation[2], light.falloff});
    if (const FMaterialDescriptor* descriptor = context.m_defaultMaterial) {
        effect.setVector(EffectParameter::k_lightDiffuse, withW(descriptor->diffuse, 0));
        effect.setVector(EffectParameter::k_lightAmbient, withW(descriptor->ambient, 0));
        effect.setVector(EffectParameter::k_lightSpecular, withW(descriptor->specularColor, 0));
    }
}

void setDescriptor(FEffectPool& effect, const FMaterialDescriptor& descriptor)
{
    effect.setBool(EffectParameter::k_specular, descriptor.specular);
    effect.setBool(EffectParameter::k_difBlack, descriptor.blackDiffuse);
    effect.setBool(EffectParameter::k_rim, descriptor.rim);
    effect.setVector(EffectParameter::k_rimColor, withW(descriptor.rimColor, 0));
    effect.setVector(EffectParameter::k_specPowerMultiplier, {descriptor.lightMulti, descriptor.specPower, 0, 0});
    effect.setVector(EffectParameter::k_alphaBetaSigma, {descriptor.alpha, descriptor.beta, descriptor.sigma, 0});
    effect.setVector(EffectParameter::k_topBottomDrop,
                     {descriptor.specStrength, descriptor.top, descriptor.bottom, descriptor.drop});
    effect.setVector(EffectParameter::k_rimPowerGlossMaMPower,
                     {descriptor.rimPower, descriptor.rimGloss, descriptor.rimMA, descriptor.rimMPower});
}

} // namespace

FMesh::TextureSwitches FMesh::switchesOf(const FEffectPool& effect)
{
    return {.base = effect.getBool(EffectParameter::k_hasBaseTex),
            .secondBase = effect.getBool(EffectParameter::k_hasBaseTex2),
            .opacity = effect.getBool(EffectParameter::k_hasOpacTex),
            .mask = effect.getBool(EffectParameter::k_hasMaskTex),
            .warp = effect.getBool(EffectParameter::k_hasWarpTex),
            .mixed = effect.getBool(EffectParameter::k_isMixed)};
}

std::optional<EffectTechnique> FMesh::techniqueFor(std::int32_t renderClass, std::uint32_t textureMode)
{
    if (renderClass == 0) {
        switch (textureMode) {
        case 0: return EffectTechnique::k_stageUnTextured;
        case 1: return EffectTechnique::k_stageDiffTexture;
        case 2: return EffectTechnique::k_stageOpacTexture;
        case 3: return EffectTechnique::k_stageTwoTexture;
        default: return textureMode <= 10 ? std::optional(EffectTechnique::k_stageMixTextures) : std::nullopt;
        }
    }
    if (renderClass == 3 && textureMode == 1)
        return EffectTechnique::k_avatarTextured;
    if (renderClass > 3) {
        switch (textureMode) {
        case 1: return EffectTechnique::k_avatarTexturedRWS;
        case 2: return EffectTechnique::k_avatarTexturedOpacRWS;
        case 10: return EffectTechnique::k_avatarTexturedRWSMix;
        default: break;
        }
    }
    return std::nullopt;
}

void FMesh::createDeviceObjects(FRenderContext3D& context)
{
    rebuildLayout(context);
    if (m_deviceMesh || !context.m_device || vertexCount() == 0)
        return;
    std::vector<platform::MeshVertex> vertices(vertexCount());
    const std::vector<std::uint16_t> indices = triangleList();
    if (indices.empty())
        return;
    m_deviceMesh = context.m_device->createMesh(vertices, indices);
    m_deviceRevision = m_revision - 1; // So that the first draw writes the streams.
}

void FMesh::rebuildLayout(const FRenderContext3D& context)
{
    m_layout = coordinateMap().empty() ? Layout{} : layoutFor(switchesOf(context.m_effect));
}

void FMesh::draw(FRenderContext3D& context)
{
    FEffectPool& effect = context.m_effect;
    effect.setMatrix(EffectParameter::k_world, context.m_world);
    effect.setMatrix(EffectParameter::k_proj, context.m_projection);
    // Not a projection: the effect projects with the view and the projection, each on its own.
    FMatrix4 viewProjection = context.m_view;
    multiplyAffineMatrix(viewProjection, context.m_projection);
    effect.setMatrix(EffectParameter::k_viewProj, viewProjection);
    if (context.m_light)
        setLight(effect, context);
    effect.setInt(EffectParameter::k_lightNum, context.m_light ? 1 : 0);
    effect.setVector(EffectParameter::k_cameraPosition, withW(context.m_view.translation(), 1));
    effect.setFloat(EffectParameter::k_texMove, 0.5f);
    effect.setMatrix(EffectParameter::k_view, context.m_view);
    const FDeviceState3D::Material& material = context.m_material;
    effect.setVector(EffectParameter::k_materialDiffuse, material.diffuse);
    effect.setVector(EffectParameter::k_materialAmbient, material.ambient);
    effect.setVector(EffectParameter::k_materialSpecular, material.specular);
    if (const auto technique = techniqueFor(m_renderClass, m_layout.textureMode))
        effect.setTechnique(*technique);
    if (context.m_defaultMaterial)
        setDescriptor(effect, *context.m_defaultMaterial);

    if (m_deviceMesh) {
        if (m_deviceRevision != m_revision) {
            std::vector<platform::MeshVertex> vertices(vertexCount());
            // A vertex colour tints, and its top byte, 0 in what files and animations write, is no opacity: that
            // comes from the material and its opacity texture.
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                const FVector3 position = m_positions[i], normal = m_normals[i];
                vertices[i] = {.position = {position.x, position.y, position.z},
                               .normal = {normal.x, normal.y, normal.z},
                               .uv = m_coordinates.empty() ? FPointF() : m_coordinates[i],
                               .color = m_colors.empty() ? 0xFFFFFFFF : m_colors[i] | 0xFF000000};
            }
            m_deviceMesh->rewrite(vertices);
            m_deviceRevision = m_revision;
        }
        if (const auto shaded = effect.draw())
            context.m_device->drawShaded(*m_deviceMesh, *shaded);
    }
    for (const EffectParameter texture : k_textureSwitches)
        effect.setBool(texture, false);
}
