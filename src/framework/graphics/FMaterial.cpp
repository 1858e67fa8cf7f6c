#include "framework/graphics/FMaterial.h"

#include "framework/media/FPixmap.h"

FHandle<FMaterial> FMaterial::of(FPixmap& pixmap)
{
    FPixmap& root = pixmap.rootPixmap();
    const std::lock_guard lock(root.mutex());
    if (!root.material() && root.hasPixels()) {
        FDebug::check(root.pixelLayout().format == k_pixelBgra32, "Only supporting BGRA");
        root.setMaterial(makeHandle<FMaterial>());
    }
    return root.material();
}

namespace {

platform::TextureImage imageOf(const PixelRecord& pixels)
{
    return {.size = pixels.stored.size(), .levels = {pixels.pixels}, .pitch = static_cast<int>(pixels.pitch)};
}

} // namespace

template <typename Create>
const platform::Texture* FMaterial::makeTexture(FPixmap& root, Create create)
{
    const std::lock_guard lock(m_mutex);
    if (!m_texture) {
        const platform::TextureImage image = imageOf(root.pixelData());
        m_texture = create(image);
        if (m_texture) {
            m_width = image.size.width;
            m_height = image.size.height;
            root.letPixelsGo();
        }
    }
    m_made.store(m_texture.get(), std::memory_order_release);
    return m_texture.get();
}

const platform::Texture* FMaterial::texture(platform::DrawingDevice& device, FPixmap& root)
{
    // Asked by every draw of the pixmap, which nearly always finds it made.
    if (const platform::Texture* made = m_made.load(std::memory_order_acquire))
        return made;
    return makeTexture(root, [&](const platform::TextureImage& image) { return device.createTexture(image); });
}

void FMaterial::prepareTexture(platform::DrawingDevice& device, FPixmap& root)
{
    makeTexture(root, [&](const platform::TextureImage& image) { return device.createTextureAside(image); });
}

bool FMaterial::hasTexture() const
{
    const std::lock_guard lock(m_mutex);
    return m_texture != nullptr;
}

int FMaterial::width() const
{
    const std::lock_guard lock(m_mutex);
    return m_width;
}

int FMaterial::height() const
{
    const std::lock_guard lock(m_mutex);
    return m_height;
}

void FMaterial::releaseTexture()
{
    const std::lock_guard lock(m_mutex);
    m_made.store(nullptr, std::memory_order_release);
    m_texture.reset();
    m_width = m_height = 0;
}
