#include "platform/gl/GlTexture.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace platform {
namespace {

constexpr int k_pixelBytes = 4;
/// Unsized, so that the driver may store the pixels in the order that they come in. Asked for 8-bit RGBA, the software
/// driver swaps the red and blue of every pixel as it copies them, which takes several times as long as the copy.
constexpr GLint k_internalFormat = GL_RGBA;

/// Where a pixel of a smaller level samples the larger one, along one side: between two pixels, with a weight out of
/// 256 for the second.
struct Tap {
    int first;
    int second;
    int weight;
};

std::vector<Tap> tapsAlong(int from, int to)
{
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        // The middle of the pixel, in 256ths of a pixel of the larger level, measured from the middle of its first.
        const int place = (2 * i + 1) * from * 128 / to - 128;
        taps[i] = {std::clamp(place >> 8, 0, from - 1), std::clamp((place >> 8) + 1, 0, from - 1), place & 255};
    }
    return taps;
}

int mix(int a, int b, int weight)
{
    return a + (((b - a) * weight + 128) >> 8);
}

/// The next smaller level of a mipmap, filtered as the software driver's own would be: each pixel mixes the four
/// around its middle, across and then down, rounding each time. Halving an even side takes the mean of two.
std::vector<std::uint8_t> halve(const std::uint8_t* pixels, FSize size, int pitch, FSize half)
{
    const std::vector<Tap> across = tapsAlong(size.width, half.width), down = tapsAlong(size.height, half.height);
    std::vector<std::uint8_t> smaller(static_cast<std::size_t>(half.width) * half.height * k_pixelBytes);
    std::uint8_t* out = smaller.data();
    for (const Tap& row : down) {
        const std::uint8_t* upper = pixels + row.first * pitch;
        const std::uint8_t* lower = pixels + row.second * pitch;
        for (const Tap& column : across) {
            const int left = column.first * k_pixelBytes, right = column.second * k_pixelBytes;
            for (int channel = 0; channel < k_pixelBytes; ++channel) {
                const int above = mix(upper[left + channel], upper[right + channel], column.weight);
                const int below = mix(lower[left + channel], lower[right + channel], column.weight);
                *out++ = static_cast<std::uint8_t>(mix(above, below, row.weight));
            }
        }
    }
    return smaller;
}

bool hasOnlyOpaquePixels(const TextureImage& image)
{
    const int pitch = image.rowBytes();
    std::uint8_t alpha = 255;
    for (int y = 0; y < image.size.height && alpha == 255; ++y) {
        const std::uint8_t* row = &image.levels.front()[static_cast<std::size_t>(y) * pitch];
        for (int x = 0; x < image.size.width; ++x)
            alpha &= row[x * k_pixelBytes + k_pixelBytes - 1];
    }
    return alpha == 255;
}

/// Textures are made on more than one thread.
std::atomic<std::uint64_t> s_textureCount = 0;

} // namespace

GlTexture::GlTexture(std::shared_ptr<GlReleaseQueue> queue, const TextureImage& image,
                     std::shared_ptr<const AlphaMap> alphaMap)
    : m_queue(std::move(queue)), m_alphaMap(std::move(alphaMap)), m_serial(++s_textureCount)
{
    const bool surface = image.use == TextureImage::k_surface;
    glGenTextures(1, &m_objects.texture);
    glBindTexture(GL_TEXTURE_2D, m_objects.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, surface ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, surface ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    // Every sample of a single texel is that texel, however it is filtered, and the software driver samples one
    // that it takes nearest for a fraction of what it spends mixing four from two levels: a figure's flat colours are
    // such textures, a draw each.
    const bool isOneTexel = image.size.width == 1 && image.size.height == 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    isOneTexel ? GL_NEAREST
                    : surface  ? GL_LINEAR_MIPMAP_LINEAR
                               : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, isOneTexel ? GL_NEAREST : GL_LINEAR);
    if (image.format == TextureImage::k_dxt1)
        uploadBlocks(image);
    else
        uploadPixels(image);
    m_queue->countIn(m_objects);
}

void GlTexture::uploadPixels(const TextureImage& image)
{
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.pitch / k_pixelBytes);
    glTexImage2D(GL_TEXTURE_2D, 0, k_internalFormat, image.size.width, image.size.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 image.levels.front().data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_objects.bytes = std::int64_t{k_pixelBytes} * image.size.width * image.size.height;
    if (image.use == TextureImage::k_surface) {
        m_opaque = hasOnlyOpaquePixels(image);
        uploadSmallerLevels(image);
        m_objects.bytes += m_objects.bytes / 3;
    } else if (!m_alphaMap && hasAlphaMap(image)) {
        m_alphaMap = std::make_shared<AlphaMap>(image);
    }
}

void GlTexture::uploadSmallerLevels(const TextureImage& image)
{
    // Made here rather than by the driver, which in software first makes shaders for it: tens of milliseconds at the
    // first 3D screen.
    FSize size = image.size;
    int pitch = image.rowBytes();
    std::vector<std::uint8_t> level;
    const std::uint8_t* pixels = image.levels.front().data();
    int count = 1;
    for (; size.width > 1 || size.height > 1; ++count) {
        const FSize half{std::max(1, size.width / 2), std::max(1, size.height / 2)};
        level = halve(pixels, size, pitch, half);
        glTexImage2D(GL_TEXTURE_2D, count, k_internalFormat, half.width, half.height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     level.data());
        size = half;
        pitch = size.width * k_pixelBytes;
        pixels = level.data();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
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
