#include "platform/gl/GlTexture.h"

#include <algorithm>

namespace platform {
namespace {

bool hasOnlyOpaquePixels(const TextureImage& image)
{
    constexpr int k_pixelBytes = 4;
    const int pitch = image.pitch ? image.pitch : image.size.width * k_pixelBytes;
    std::uint8_t alpha = 255;
    for (int y = 0; y < image.size.height && alpha == 255; ++y) {
        const std::uint8_t* row = &image.levels.front()[static_cast<std::size_t>(y) * pitch];
        for (int x = 0; x < image.size.width; ++x)
            alpha &= row[x * k_pixelBytes + k_pixelBytes - 1];
    }
    return alpha == 255;
}

} // namespace

GlTexture::GlTexture(std::shared_ptr<GlReleaseQueue> queue, const TextureImage& image) : m_queue(std::move(queue))
{
    const bool surface = image.use == TextureImage::k_surface;
    glGenTextures(1, &m_objects.texture);
    glBindTexture(GL_TEXTURE_2D, m_objects.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, surface ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, surface ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, surface ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (image.format == TextureImage::k_dxt1)
        uploadBlocks(image);
    else
        uploadPixels(image);
    m_queue->countIn(m_objects);
}

void GlTexture::uploadPixels(const TextureImage& image)
{
    constexpr int k_pixelBytes = 4;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.pitch / k_pixelBytes);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.size.width, image.size.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 image.levels.front().data());
    m_objects.bytes = std::int64_t{k_pixelBytes} * image.size.width * image.size.height;
    if (image.use == TextureImage::k_surface) {
        m_opaque = hasOnlyOpaquePixels(image);
        glGenerateMipmap(GL_TEXTURE_2D);
        m_objects.bytes += m_objects.bytes / 3;
    } else {
        m_alphaMap = std::make_shared<AlphaMap>(image);
    }
}

void GlTexture::uploadBlocks(const TextureImage& image)
{
    int level = 0;
    for (const auto& blocks : image.levels) {
        glCompressedTexImage2D(GL_TEXTURE_2D, level, GL_COMPRESSED_RGB_S3TC_DXT1_EXT,
                               std::max(1, image.size.width >> level), std::max(1, image.size.height >> level), 0,
                               static_cast<GLsizei>(blocks.size()), blocks.data());
        m_objects.bytes += std::ssize(blocks);
        ++level;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
    // The blocks have no alpha.
    m_opaque = true;
}

} // namespace platform
