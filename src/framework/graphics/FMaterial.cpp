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

const platform::Texture* FMaterial::texture(platform::DrawingDevice& device, FPixmap& root)
{
    const std::lock_guard lock(m_mutex);
    if (!m_texture) {
        m_texture = device.createTexture(imageOf(root.pixelData()));
        if (m_texture)
            root.letPixelsGo();
    }
    return m_texture.get();
}

void FMaterial::prepareTexture(platform::DrawingDevice& device, FPixmap& root)
{
    const std::lock_guard lock(m_mutex);
    if (!m_texture) {
        m_texture = device.createTextureAside(imageOf(root.pixelData()));
        if (m_texture)
            root.letPixelsGo();
    }
}

bool FMaterial::hasTexture() const
{
    const std::lock_guard lock(m_mutex);
    return m_texture != nullptr;
}

void FMaterial::releaseTexture()
{
    const std::lock_guard lock(m_mutex);
    m_texture.reset();
}
