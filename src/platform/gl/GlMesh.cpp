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
      m_vertexCount(vertices.size()),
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
    m_vertexCount = vertices.size();
    m_changes = true;
    m_opaqueColors = areOpaque(vertices);
    // New storage, so that there is no waiting for a draw that still reads the old.
    glBindBuffer(GL_ARRAY_BUFFER, m_objects.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, std::ssize(std::as_bytes(vertices)), vertices.data(), GL_STREAM_DRAW);
}

void GlMesh::rewritePositions(const std::function<void(std::span<MeshVertex>)>& write)
{
    if (m_queue->isClosed() || m_vertexCount == 0)
        return;
    if (*m_changing)
        (*m_changing)(m_objects.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_objects.vertexBuffer);
    const auto bytes = static_cast<GLsizeiptr>(m_vertexCount * sizeof(MeshVertex));
    // The map keeps the rest of each vertex, since it does not give up the buffer's contents; and a driver that draws
    // from the vertices by the time a draw returns, as the software one does, need not wait for it.
    if (m_changes) {
        if (void* storage = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_WRITE_BIT)) {
            write({static_cast<MeshVertex*>(storage), m_vertexCount});
            glUnmapBuffer(GL_ARRAY_BUFFER);
            return;
        }
    }
    // Made for vertices that stay, the buffer is made again for ones that change, as a rewrite does: the driver writes
    // out a warning, whether or not anyone reads it, each time that such a buffer is mapped for writing. So is one that
    // cannot be mapped, so that the new positions are not lost.
    std::vector<MeshVertex> vertices(m_vertexCount);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    write(vertices);
    glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_STREAM_DRAW);
    m_changes = true;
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
