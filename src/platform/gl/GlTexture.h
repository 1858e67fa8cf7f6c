#pragma once

#include "platform/DrawingDevice.h"
#include "platform/gl/AlphaMap.h"
#include "platform/gl/GlReleaseQueue.h"

namespace platform {

/// A texture of the OpenGL device.
class GlTexture final : public Texture {
public:
    GlTexture(std::shared_ptr<GlReleaseQueue> queue, const TextureImage& image);
    ~GlTexture() override { m_queue->queueRelease(m_objects); }

    bool isUsable() const { return !m_queue->isClosed(); }
    GLuint name() const { return m_objects.texture; }
    /// Only a picture has one.
    const std::shared_ptr<const AlphaMap>& alphaMap() const { return m_alphaMap; }

private:
    void uploadPixels(const TextureImage& image);
    void uploadBlocks(const TextureImage& image);

    std::shared_ptr<GlReleaseQueue> m_queue;
    GlObjects m_objects;
    std::shared_ptr<const AlphaMap> m_alphaMap;
};

} // namespace platform
