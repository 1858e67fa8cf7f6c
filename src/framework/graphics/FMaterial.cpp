#include "framework/graphics/FMaterial.h"

#include "framework/media/FPixmap.h"

FHandle<FMaterial> FMaterial::of(FPixmap& pixmap)
{
    FPixmap& root = pixmap.rootPixmap();
    const std::lock_guard lock(root.mutex());
    if (!root.material() && root.hasPixels()) {
        FDebug::check(root.pixelData().format == k_pixelBgra32, "Only supporting BGRA");
        root.setMaterial(makeHandle<FMaterial>());
    }
    return root.material();
}

const platform::Texture* FMaterial::texture(platform::DrawingDevice& device, const PixelRecord& pixels)
{
    if (!m_texture)
        m_texture = device.createTexture(
            {.size = pixels.stored.size(), .levels = {pixels.pixels}, .pitch = static_cast<int>(pixels.pitch)});
    return m_texture.get();
}
