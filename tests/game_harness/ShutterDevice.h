#pragma once

#include "support/ForwardingDevice.h"

/// A real drawing device that draws only while its shutter is open, so that a run costs only the frames that are kept.
/// What is made, and the picture read back, are always the real device's.
class ShutterDevice : public ForwardingDevice {
public:
    explicit ShutterDevice(std::unique_ptr<DrawingDevice> device = platform::makeOffscreenDevice(4))
        : ForwardingDevice(std::move(device))
    {
    }

    void setShutterOpen(bool open) { m_shutterOpen = open; }

    void open(platform::Window& window) override
    {
        ForwardingDevice::open(window);
        m_blind->open(window);
    }

    /// A frame drawn blind still lets the real device free what was let go since its last frame, as every frame of
    /// the game does: a film makes a texture a frame, and they would otherwise pile up until the shutter opens.
    void beginFrame() override
    {
        target().beginFrame();
        if (!m_shutterOpen)
            device().releaseAside();
    }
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
    void drawShaded(const platform::Mesh& mesh, const platform::ShadedDraw& draw) override
    {
        target().drawShaded(mesh, draw);
    }
    bool isBlank() const override { return target().isBlank(); }
    std::uint64_t keepViewport() override { return target().keepViewport(); }
    bool canKeepViewport() override { return target().canKeepViewport(); }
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

private:
    DrawingDevice& target() const { return m_shutterOpen ? device() : *m_blind; }

    std::unique_ptr<DrawingDevice> m_blind = platform::makeBlindDevice();
    bool m_shutterOpen = false;
};
