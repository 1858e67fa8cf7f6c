#pragma once

#include "platform/DrawingDevice.h"

#include <memory>

/// Hands every call to another device, the offscreen one unless given another: a test's device overrides only the
/// calls that it changes or counts.
class ForwardingDevice : public platform::DrawingDevice {
public:
    explicit ForwardingDevice(std::unique_ptr<platform::DrawingDevice> device = platform::makeOffscreenDevice())
        : m_device(std::move(device))
    {
    }

    void open(platform::Window& window) override { m_device->open(window); }
    void close() override { m_device->close(); }
    platform::DeviceFeatures features() const override { return m_device->features(); }
    platform::DeviceReadiness readiness() const override { return m_device->readiness(); }
    void reset() override { m_device->reset(); }
    std::int64_t videoMemoryInUse() const override { return m_device->videoMemoryInUse(); }
    std::unique_ptr<platform::Texture> createTexture(const platform::TextureImage& image) override
    {
        return m_device->createTexture(image);
    }
    std::unique_ptr<platform::Texture> createTextureAside(const platform::TextureImage& image) override
    {
        return m_device->createTextureAside(image);
    }
    void releaseAside() override { m_device->releaseAside(); }
    std::unique_ptr<platform::Mesh> createMesh(std::span<const platform::MeshVertex> vertices,
                                               std::span<const std::uint16_t> indices) override
    {
        return m_device->createMesh(vertices, indices);
    }
    void beginFrame() override { m_device->beginFrame(); }
    void drawTriangles(std::span<const platform::FlatVertex> vertices, const platform::Texture* texture,
                       BlendMode blend) override
    {
        m_device->drawTriangles(vertices, texture, blend);
    }
    void setViewport(const FRect& area) override { m_device->setViewport(area); }
    FRect viewport() const override { return m_device->viewport(); }
    void clearDepth() override { m_device->clearDepth(); }
    void drawMesh(const platform::Mesh& mesh, const platform::MeshState& state) override
    {
        m_device->drawMesh(mesh, state);
    }
    bool drawsOpaque(const platform::Mesh& mesh, const platform::MeshState& state) const override
    {
        return m_device->drawsOpaque(mesh, state);
    }
    bool sealDepth(bool sealing) override { return m_device->sealDepth(sealing); }
    std::unique_ptr<platform::Mesh> createStreamingMesh(std::size_t capacity) override
    {
        return m_device->createStreamingMesh(capacity);
    }
    const platform::ShadingEffect& shadingEffect() override { return m_device->shadingEffect(); }
    void drawShaded(const platform::Mesh& mesh, const platform::ShadedDraw& draw) override
    {
        m_device->drawShaded(mesh, draw);
    }
    bool isBlank() const override { return m_device->isBlank(); }
    std::uint64_t keepViewport() override { return m_device->keepViewport(); }
    bool canKeepViewport() override { return m_device->canKeepViewport(); }
    bool isKept(std::uint64_t copy) const override { return m_device->isKept(copy); }
    void restoreViewport(std::uint64_t copy, std::span<const FRect> spared) override
    {
        m_device->restoreViewport(copy, spared);
    }
    bool restoreSealed(std::uint64_t copy, const FRect& area) override { return m_device->restoreSealed(copy, area); }
    std::uint64_t depthChanges() const override { return m_device->depthChanges(); }
    void clearPicture() override { m_device->clearPicture(); }
    void clipMeshes(const FRect& area) override { m_device->clipMeshes(area); }
    void present() override { m_device->present(); }
    platform::Picture readPicture() override { return m_device->readPicture(); }

protected:
    platform::DrawingDevice& device() const { return *m_device; }

private:
    std::unique_ptr<platform::DrawingDevice> m_device;
};
