#pragma once

#include "platform/DrawingDevice.h"

/// A real drawing device that draws only while its shutter is open, so that a run costs only the frames that are kept.
class ShutterDevice : public platform::DrawingDevice {
public:
    explicit ShutterDevice(std::unique_ptr<DrawingDevice> device = platform::makeOffscreenDevice(4))
        : m_device(std::move(device))
    {
    }

    void setShutterOpen(bool open) { m_shutterOpen = open; }

    void open(platform::Window& window) override
    {
        m_device->open(window);
        m_blind->open(window);
    }
    void close() override { m_device->close(); }
    platform::DeviceFeatures features() const override { return m_device->features(); }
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

    void beginFrame() override { target().beginFrame(); }
    void drawTriangles(std::span<const platform::FlatVertex> vertices, const platform::Texture* texture,
                       BlendMode blend) override
    {
        target().drawTriangles(vertices, texture, blend);
    }
    void setViewport(const FRect& area) override { target().setViewport(area); }
    FRect viewport() const override { return target().viewport(); }
    void clearDepth() override { target().clearDepth(); }
    void drawMesh(const platform::Mesh& mesh, const platform::MeshState& state) override
    {
        target().drawMesh(mesh, state);
    }
    bool drawsOpaque(const platform::Mesh& mesh, const platform::MeshState& state) const override
    {
        return target().drawsOpaque(mesh, state);
    }
    bool sealDepth(bool sealing) override { return target().sealDepth(sealing); }
    std::unique_ptr<platform::Mesh> createStreamingMesh(std::size_t capacity) override
    {
        return m_device->createStreamingMesh(capacity);
    }
    const platform::ShadingEffect& shadingEffect() override { return m_device->shadingEffect(); }
    void drawShaded(const platform::Mesh& mesh, const platform::ShadedDraw& draw) override
    {
        target().drawShaded(mesh, draw);
    }
    bool isBlank() const override { return target().isBlank(); }
    std::uint64_t keepViewport() override { return target().keepViewport(); }
    bool isKept(std::uint64_t copy) const override { return target().isKept(copy); }
    void restoreViewport(std::uint64_t copy, std::span<const FRect> spared) override
    {
        target().restoreViewport(copy, spared);
    }
    bool restoreSealed(std::uint64_t copy, const FRect& area) override { return target().restoreSealed(copy, area); }
    std::uint64_t depthChanges() const override { return target().depthChanges(); }
    void clearPicture() override { target().clearPicture(); }
    void clipMeshes(const FRect& area) override { target().clipMeshes(area); }
    void present() override { target().present(); }
    platform::Picture readPicture() override { return m_device->readPicture(); }

private:
    DrawingDevice& target() const { return m_shutterOpen ? *m_device : *m_blind; }

    std::unique_ptr<DrawingDevice> m_device;
    std::unique_ptr<DrawingDevice> m_blind = platform::makeBlindDevice();
    bool m_shutterOpen = false;
};
