#pragma once

#include "platform/DrawingDevice.h"
#include "platform/gl/AlphaMap.h"
#include "platform/gl/GlReleaseQueue.h"

#include <optional>

namespace platform {

/// A texture of the OpenGL device.
class GlTexture final : public Texture {
public:
    /// A picture's alpha map may come made, by a thread that need not hold the device meanwhile.
    GlTexture(std::shared_ptr<GlReleaseQueue> queue, const TextureImage& image,
              std::shared_ptr<const AlphaMap> alphaMap = {});
    ~GlTexture() override { m_queue->queueRelease(m_objects); }

    bool isUsable() const { return !m_queue->isClosed(); }
    GLuint name() const { return m_objects.texture; }
    /// Tells it from a texture that had its name before it.
    std::uint64_t serial() const { return m_serial; }
    /// Only a picture has one.
    const std::shared_ptr<const AlphaMap>& alphaMap() const { return m_alphaMap; }
    /// Whether a texture of the image has an alpha map: a picture of pixels, not of blocks, which have no alpha.
    static bool hasAlphaMap(const TextureImage& image)
    {
        return image.use == TextureImage::k_picture && image.format == TextureImage::k_bgra;
    }
    /// A surface all of whose texels have an alpha of 1; a picture never says so.
    bool isOpaque() const { return m_opaque; }

private:
    void uploadPixels(const TextureImage& image);
    void uploadSmallerLevels(const TextureImage& image);
    void uploadBlocks(const TextureImage& image);

    std::shared_ptr<GlReleaseQueue> m_queue;
    GlObjects m_objects;
    std::shared_ptr<const AlphaMap> m_alphaMap;
    bool m_opaque = false;
    std::uint64_t m_serial;
};

/// The texture's name in its context: 0 for no texture; nothing for one whose context has gone.
inline std::optional<GLuint> nameOf(const Texture* texture)
{
    if (!texture)
        return 0;
    const auto& own = static_cast<const GlTexture&>(*texture);
    return own.isUsable() ? std::optional(own.name()) : std::nullopt;
}

} // namespace platform
