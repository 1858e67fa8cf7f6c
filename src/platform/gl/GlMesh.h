#pragma once

#include "platform/DrawingDevice.h"
#include "platform/gl/GlReleaseQueue.h"

namespace platform {

/// A mesh of the OpenGL device.
class GlMesh final : public Mesh {
public:
    GlMesh(std::shared_ptr<GlReleaseQueue> queue, std::span<const MeshVertex> vertices,
           std::span<const std::uint16_t> indices);
    /// Of separate triangles, with room for `capacity` vertices and none drawn yet.
    GlMesh(std::shared_ptr<GlReleaseQueue> queue, std::size_t capacity);
    ~GlMesh() override { m_queue->queueRelease(m_objects); }

    /// An indexed mesh keeps its count; one of separate triangles draws the new vertices, up to its capacity.
    void rewrite(std::span<const MeshVertex> vertices) override;
    /// With the program and the state that are in force.
    void draw() const;
    bool hasOpaqueColors() const { return m_opaqueColors; }

private:
    std::shared_ptr<GlReleaseQueue> m_queue;
    GlObjects m_objects;
    GLsizei m_indexCount;
    /// Of separate triangles, which have no index buffer.
    bool m_streaming = false;
    std::size_t m_capacity = 0;
    bool m_opaqueColors = true;
};

} // namespace platform
