#include "engine/scene/AGMesh.h"

#include "engine/scene/AGLight.h"

#include <cstddef>
#include <cstring>

AGMesh::AGMesh(const ModelFile& file, const ModelFile::Mesh& record, FHandle<AGMaterial> material)
    : m_material(std::move(material)),
      m_blend(record.blend),
      m_hasColors(!record.colorIndices.empty()),
      m_pointIndices(record.vertexIndices),
      m_triangleIndices(record.triangleIndices),
      m_vertices(record.vertexIndices.size())
{
    for (std::size_t i = 0; i < record.colorIndices.size(); ++i)
        m_vertices[i].color = file.colors[record.colorIndices[i]];
    for (std::size_t i = 0; i < record.coordinateIndices.size(); ++i)
        m_vertices[i].uv = file.coordinates[record.coordinateIndices[i]];
}

void AGMesh::gatherPoints(const AGVertexBuffer& pool, std::span<platform::MeshVertex> vertices) const
{
    // A point's position and normal lie as a vertex's do, six floats together, so each goes over in one copy.
    static_assert(sizeof(AGVertexBuffer::Point) == 6 * sizeof(float) && sizeof(platform::Float3) == 3 * sizeof(float));
    static_assert(offsetof(platform::MeshVertex, normal) ==
                  offsetof(platform::MeshVertex, position) + 3 * sizeof(float));
    const AGVertexBuffer::Point* const points = pool.points().data();
    const std::uint16_t* const indices = m_pointIndices.data();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        std::memcpy(&vertices[i].position, &points[indices[i]], sizeof(AGVertexBuffer::Point));
}

void AGMesh::createBuffers(platform::DrawingDevice& device, const AGVertexBuffer& pool)
{
    gatherPoints(pool, m_vertices);
    m_bounds = pool.boundsOf(m_pointIndices);
    if (!m_triangleIndices.empty())
        m_buffers = device.createMesh(m_vertices, m_triangleIndices);
}

void AGMesh::updateSkinnedVertices(const AGVertexBuffer& pool)
{
    if (!m_buffers)
        return;
    // Straight into the device's storage: the texture coordinates and colours there never change.
    m_buffers->rewritePositions([&](std::span<platform::MeshVertex> vertices) { gatherPoints(pool, vertices); });
}

AGTexture* AGMesh::texture() const
{
    const bool textured = m_blend != ModelFile::k_untextured && m_blend != ModelFile::k_twoCoordinates;
    return textured ? m_material->texture() : nullptr;
}

void AGMesh::draw(platform::DrawingDevice& device, platform::MeshState state) const
{
    if (!m_buffers)
        return;
    complete(device, state);
    device.drawMesh(*m_buffers, state);
}

bool AGMesh::isOpaque(platform::DrawingDevice& device, platform::MeshState state) const
{
    if (!m_buffers)
        return true;
    complete(device, state);
    return device.drawsOpaque(*m_buffers, state);
}

void AGMesh::complete(platform::DrawingDevice& device, platform::MeshState& state) const
{
    if (AGTexture* texture = this->texture())
        state.texture = texture->bind(device);
    state.textureAlphaOnly = m_blend == ModelFile::k_textureAlpha;
    state.sphereMap = m_blend == ModelFile::k_sphereMap;
    if (m_blend == ModelFile::k_additive) {
        state.blend = BlendMode::k_additive;
        state.light = nullptr;
    }

    // Vertex colours take the place of the material's in the direct light, but not in the ambient.
    constexpr float k_gray = AGMaterial::k_reflectance;
    state.ambient = {k_gray, k_gray, k_gray};
    if (!m_hasColors)
        state.diffuse = {k_gray, k_gray, k_gray, m_material->opacity()};
}
