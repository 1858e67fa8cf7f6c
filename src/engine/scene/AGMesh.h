#pragma once

#include "engine/resources/AGMaterial.h"
#include "engine/scene/AGVertexBuffer.h"

/// The triangles of a model that share one material.
class AGMesh {
public:
    AGMesh(const ModelFile& file, const ModelFile::Mesh& record, FHandle<AGMaterial> material);

    AGMaterial& material() const { return *m_material; }

    void createBuffers(platform::DrawingDevice& device, const AGVertexBuffer& pool);
    bool hasBuffers() const { return m_buffers != nullptr; }
    void updateSkinnedVertices(const AGVertexBuffer& pool);
    /// The box round its points as they were when its buffers were made, the least corner first.
    const std::pair<FVector3, FVector3>& bounds() const { return m_bounds; }
    /// The texture that `draw` would use, if any.
    AGTexture* texture() const;
    /// `state` has the model's matrices and light; the mesh adds the rest.
    void draw(platform::DrawingDevice& device, platform::MeshState state) const;
    /// Whether `draw` would hide all that lies behind its pixels, as the device tells; true when it draws nothing.
    bool isOpaque(platform::DrawingDevice& device, platform::MeshState state) const;

private:
    void complete(platform::DrawingDevice& device, platform::MeshState& state) const;
    /// Puts the points' positions and normals into the vertices, which are the mesh's own or the device's.
    void gatherPoints(const AGVertexBuffer& pool, std::span<platform::MeshVertex> vertices) const;

    FHandle<AGMaterial> m_material;
    ModelFile::Blend m_blend;
    bool m_hasColors;
    std::vector<std::uint16_t> m_pointIndices;
    std::vector<std::uint16_t> m_triangleIndices;
    std::vector<platform::MeshVertex> m_vertices;
    std::unique_ptr<platform::Mesh> m_buffers;
    std::pair<FVector3, FVector3> m_bounds;
};
