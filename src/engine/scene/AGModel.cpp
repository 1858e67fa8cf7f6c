#include "engine/scene/AGModel.h"

#include "engine/animation/AGModelAnimation.h"
#include "engine/animation/AGSkin.h"
#include "engine/resources/AGResourceManager.h"
#include "engine/scene/AGLight.h"

void AGModel::load(ByteView bytes, AGResourceManager& resources)
{
    const ModelFile file = ModelFile::read(bytes);
    m_pool = AGVertexBuffer(file);
    for (const ModelFile::Mesh& record : file.meshes)
        m_meshes.emplace_back(file, record, resources.load<AGMaterial>(record.material));
    m_localMatrix = file.localMatrix;
    m_attachBoneHash = file.attachBoneHash;
    m_attachModelHash = file.attachModelHash;
    m_transparent = file.transparent;
}

void AGModel::setSkeleton(FHandle<AGSkin> skeleton)
{
    if (skeleton)
        skeleton->checkHasBones(m_pool.bonesNeeded(), *this);
    m_skeleton = std::move(skeleton);
    m_skinnedRevision.reset();
}

void AGModel::setAnimation(FHandle<const AGModelAnimation> animation, FHandle<const AGController> clock)
{
    m_animation = std::move(animation);
    m_clock = std::move(clock);
}

void AGModel::update(int elapsedMs, const FMatrix4& view)
{
    if (!m_visible)
        return;
    if (m_animation)
        m_localMatrix = m_animation->sample(m_clock->frame(), m_localMatrix.translation());
    if (const FHandle<AGModel> target = m_attachTarget.lock())
        m_localMatrix = target->localMatrix();

    m_modelView = m_localMatrix * view;
    if (m_skeleton) {
        m_skeleton->update(elapsedMs);
        if (m_attachBoneHash != 0)
            m_modelView = m_skeleton->findBoneMatrix(m_attachBoneHash) * m_modelView;
    }
    for (const AGMesh& mesh : m_meshes)
        mesh.material().update(elapsedMs);
}

void AGModel::draw(platform::DrawingDevice& device, const FMatrix4& projection)
{
    if (!m_hasDeviceObjects)
        createDeviceObjects(device);
    if (std::ranges::none_of(m_meshes, &AGMesh::hasBuffers))
        return;
    followSkeleton();

    const platform::MeshState state{
        .modelView = m_modelView.m, .projection = projection.m, .light = m_light ? &m_light->light() : nullptr};
    for (const AGMesh& mesh : m_meshes)
        mesh.draw(device, state);
}

void AGModel::createDeviceObjects(platform::DrawingDevice& device)
{
    for (AGMesh& mesh : m_meshes)
        mesh.createBuffers(device, m_pool);
    m_hasDeviceObjects = true;
}

void AGModel::followSkeleton()
{
    if (!m_skeleton || !m_pool.hasSkin() || m_skinnedRevision == m_skeleton->revision())
        return;
    m_skinnedRevision = m_skeleton->revision();
    m_pool.skin(*m_skeleton);
    for (AGMesh& mesh : m_meshes)
        mesh.updateSkinnedVertices(m_pool);
}
