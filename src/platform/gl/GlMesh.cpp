#include "platform/gl/GlMesh.h"

#include "platform/gl/GlProgram.h"

#include <algorithm>

namespace platform {
namespace {

bool areOpaque(std::span<const MeshVertex> vertices)
{
    return std::ranges::all_of(vertices, [](const MeshVertex& vertex) { return vertex.color >> 24 == 0xFF; });
}

} // namespace

GlMesh::GlMesh(std::shared_ptr<GlReleaseQueue> queue, std::shared_ptr<const GlMeshChanging> changing,
               std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices)
    : m_queue(std::move(queue)),
      m_changing(std::move(changing)),
      m_indexCount(static_cast<GLsizei>(indices.size())),
      m_opaqueColors(areOpaque(vertices))
{
    glGenVertexArrays(1, &m_objects.vertexArray);
    glGenBuffers(1, &m_objects.vertexBuffer);
    glGenBuffers(1, &m_objects.indexBuffer);
    glBindVertexArray(m_objects.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_objects.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(std::as_bytes(vertices)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_objects.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(std::as_bytes(indices)), indices.data(), GL_STATIC_DRAW);
    GlProgram::describeVertices(GlProgram::k_mesh);

    m_objects.bytes = static_cast<std::int64_t>(vertices.size_bytes() + indices.size_bytes());
    m_queue->countIn(m_objects);
}

GlMesh::GlMesh(std::shared_ptr<GlReleaseQueue> queue, std::shared_ptr<const GlMeshChanging> changing,
               std::size_t capacity)
    : m_queue(std::move(queue)),
      m_changing(std::move(changing)),
      m_indexCount(0),
      m_streaming(true),
      m_capacity(capacity)
{
    glGenVertexArrays(1, &m_objects.vertexArray);
    glGenBuffers(1, &m_objects.vertexBuffer);
    glBindVertexArray(m_objects.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_objects.vertexBuffer);
    GlProgram::describeVertices(GlProgram::k_mesh);
    m_objects.bytes = static_cast<std::int64_t>(capacity * sizeof(MeshVertex));
    m_queue->countIn(m_objects);
}

void GlMesh::rewrite(std::span<const MeshVertex> vertices)
{
    if (m_queue->isClosed())
        return;
    if (*m_changing)
        (*m_changing)(m_objects.vertexArray);
    if (m_streaming) {
        vertices = vertices.first(std::min(vertices.size(), m_capacity) / 3 * 3);
        m_indexCount = static_cast<GLsizei>(vertices.size());
    }
    m_opaqueColors = areOpaque(vertices);
    // New storage, so that there is no waiting for a draw that still reads the old.
    glBindBuffer(GL_ARRAY_BUFFER, m_objects.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(std::as_bytes(vertices)), vertices.data(), GL_STREAM_DRAW);
}

void GlMesh::draw(const Call& call)
{
    glBindVertexArray(call.vertexArray);
    if (call.streaming)
        glDrawArrays(GL_TRIANGLES, 0, call.count);
    else
        glDrawElements(GL_TRIANGLES, call.count, GL_UNSIGNED_SHORT, nullptr);
}

void GlMesh::draw() const
{
    if (!m_queue->isClosed())
        draw(call());
}

} // namespace platform
