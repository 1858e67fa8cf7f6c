#pragma once

#include "platform/DrawingDevice.h"
#include "platform/gl/GlReleaseQueue.h"

#include <functional>

namespace platform {

/// Told, with its vertex array, before a mesh's vertices change, so that a draw of the old ones that the device still
/// holds can go first.
using GlMeshChanging = std::function<void(GLuint vertexArray)>;

/// A mesh of the OpenGL device.
class GlMesh final : public Mesh {
public:
    GlMesh(std::shared_ptr<GlReleaseQueue> queue, std::shared_ptr<const GlMeshChanging> changing,
           std::span<const MeshVertex> vertices, std::span<const std::uint16_t> indices);
    /// Of separate triangles, with room for `capacity` vertices and none drawn yet.
    GlMesh(std::shared_ptr<GlReleaseQueue> queue, std::shared_ptr<const GlMeshChanging> changing, std::size_t capacity);
    ~GlMesh() override { m_queue->queueRelease(m_objects); }

    /// An indexed mesh keeps its count; one of separate triangles draws the new vertices, up to its capacity.
    void rewrite(std::span<const MeshVertex> vertices) override;
    /// In the storage that the buffer has, which the driver need neither allocate nor copy into.
    void rewritePositions(const std::function<void(std::span<MeshVertex>)>& write) override;
    /// What drawing the mesh as it stands takes, once the program and the state are in force.
    struct Call {
        GLuint vertexArray = 0;
        GLsizei count = 0;
        bool streaming = false;
    };
    Call call() const { return {m_objects.vertexArray, m_indexCount, m_streaming}; }
    static void draw(const Call& call);
    /// With the program and the state that are in force.
    void draw() const;
    bool hasOpaqueColors() const { return m_opaqueColors; }

private:
    std::shared_ptr<GlReleaseQueue> m_queue;
    std::shared_ptr<const GlMeshChanging> m_changing;
    GlObjects m_objects;
    GLsizei m_indexCount;
    std::size_t m_vertexCount = 0;
    /// Whether its vertex buffer is one for vertices that change.
    bool m_changes = false;
    /// Of separate triangles, which have no index buffer.
    bool m_streaming = false;
    std::size_t m_capacity = 0;
    bool m_opaqueColors = true;
};

} // namespace platform
