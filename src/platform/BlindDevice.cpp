#include "platform/DrawingDevice.h"
#include "platform/ShadedEffect.h"
#include "platform/Window.h"

namespace platform {
namespace {

class BlindDevice final : public DrawingDevice {
public:
    void open(Window& window) override { m_size = window.pictureSize(); }
    void close() override {}
    DeviceFeatures features() const override { return {.maxTextureSize = 8192}; }
    std::int64_t videoMemoryInUse() const override { return 0; }

    std::unique_ptr<Texture> createTexture(const TextureImage&) override { return std::make_unique<Texture>(); }
    std::unique_ptr<Mesh> createMesh(std::span<const MeshVertex>, std::span<const std::uint16_t>) override
    {
        return nullptr; // Which spares the caller the skinning of it.
    }

    void beginFrame() override { m_viewport = FRect::at({}, m_size); }
    void drawTriangles(std::span<const FlatVertex>, const Texture*, BlendMode) override {}
    void setViewport(const FRect& area) override { m_viewport = area; }
    FRect viewport() const override { return m_viewport; }
    void clearDepth() override {}
    void drawMesh(const Mesh&, const MeshState&) override {}
    std::unique_ptr<Mesh> createStreamingMesh(std::size_t) override { return nullptr; }
    const ShadingEffect& shadingEffect() override { return shadedEffect(); }
    void drawShaded(const Mesh&, const ShadedDraw&) override {}
    bool isBlank() const override { return false; }
    std::uint64_t keepViewport() override { return 0; }
    bool canKeepViewport() override { return false; }
    bool isKept(std::uint64_t) const override { return false; }
    void restoreViewport(std::uint64_t, std::span<const FRect>) override {}
    void clearPicture() override {}
    void clipMeshes(const FRect&) override {}

    void present() override {}
    Picture readPicture() override
    {
        return {m_size, std::vector<std::uint32_t>(static_cast<std::size_t>(m_size.width * m_size.height), 0xFF000000)};
    }

private:
    FSize m_size;
    FRect m_viewport;
};

} // namespace

std::unique_ptr<DrawingDevice> makeBlindDevice()
{
    return std::make_unique<BlindDevice>();
}

} // namespace platform
