// A model's drawing: what the renderer calls to make its device objects and to draw its meshes.

#include "framework/graphics/FRenderer.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneModel.h"

namespace {

/// Before each mesh, so that a material turns on, and hands the effect, only what it has.
void clearTextureSwitches(FEffectPool& effect)
{
    effect.dropTextures();
    for (const EffectParameter texture :
         {EffectParameter::k_hasBaseTex, EffectParameter::k_hasBaseTex2, EffectParameter::k_hasMaskTex,
          EffectParameter::k_hasOpacTex, EffectParameter::k_hasWarpTex})
        effect.setBool(texture, false);
}

} // namespace

void FSceneModel::prepare(FRenderer& renderer)
{
    FRenderContext3D* context = renderer.context3D();
    if (!context) {
        clearFlags(k_busy);
        return;
    }
    context->m_currentSkin = &m_skin;
    context->m_currentWorld = &m_world;
    context->m_light = m_light;
    for (std::size_t i = 0; i < m_meshes.size(); ++i) {
        FMesh& mesh = *m_meshes[i];
        mesh.setRenderClass(m_renderClass);
        clearTextureSwitches(context->m_effect);
        if (FModelMaterial* material = i < m_materials.size() ? m_materials[i] : nullptr) {
            material->createDeviceTextures(*context);
            material->apply(*context);
        }
        if (m_light)
            m_light->apply(*context);
        mesh.createDeviceObjects(*context);
    }
    // The first colours, as at an update of no time; without a shared controller, controller B's.
    colourVertices(*context, 0);
    setFlags(k_prepared);
    clearFlags(k_busy);
}

void FSceneModel::draw(FRenderer& renderer)
{
    FRenderContext3D* context = renderer.context3D();
    if (!context) {
        clearFlags(k_busy);
        return;
    }
    context->m_currentWorld = &m_world;
    // The effect is handed the model-to-view matrix as the world, and no view.
    const FMatrix4 view = context->m_view;
    renderer.setTransform(FDeviceState3D::Transform::k_view, FMatrix4());
    renderer.setTransform(FDeviceState3D::Transform::k_world, m_world * view);
    context->m_lightView = view;
    context->m_light = m_light;

    if (flags() & k_materialsChanged) {
        const std::scoped_lock lock(m_commitLock);
        context->m_currentSkin = &m_skin;
        for (std::size_t i = 0; i < m_meshes.size() && i < m_materials.size(); ++i)
            if (FModelMaterial* material = m_materials[i]) {
                clearTextureSwitches(context->m_effect);
                material->createDeviceTextures(*context);
                material->apply(*context);
                m_meshes[i]->rebuildLayout(*context);
            }
        clearFlags(k_materialsChanged);
    }
    for (std::size_t i = 0; i < m_meshes.size(); ++i) {
        clearTextureSwitches(context->m_effect);
        if (FModelMaterial* material = i < m_materials.size() ? m_materials[i] : nullptr) {
            const std::scoped_lock lock(m_commitLock);
            material->apply(*context);
        }
        if (m_light)
            m_light->apply(*context);
        m_meshes[i]->draw(*context);
    }
    renderer.setTransform(FDeviceState3D::Transform::k_view, view);
    context->m_lightView = FMatrix4();
    clearFlags(k_busy);
}
