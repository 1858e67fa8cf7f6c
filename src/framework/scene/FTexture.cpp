#include "framework/scene/FTexture.h"

#include "framework/core/FDebug.h"
#include "framework/core/FString.h"
#include "framework/media/image/Dxt1.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FRenderContext3D.h"
#include "platform/DrawingDevice.h"

namespace {

enum class TextureFile { k_png, k_dds, k_unknown };

/// By a part of the name, wherever it is, PNG first.
TextureFile fileKind(std::string_view path)
{
    const std::string name = FString::toLower(path);
    if (name.find(".png") != std::string::npos)
        return TextureFile::k_png;
    return name.find(".dds") != std::string::npos ? TextureFile::k_dds : TextureFile::k_unknown;
}

Bitmap readPngTexture(ByteView file)
{
    BigEndianReader reader(file);
    Bitmap image = toBitmap(decodePng(reader, PngGray::k_asColor));
    // A surface has no alpha of its own: what shows through is the material's opacity, or an opacity texture.
    for (FColor& pixel : image.pixels)
        pixel.a = 255;
    return image;
}

} // namespace

FTexture::FTexture(FSceneResourceCache& cache) : FSceneResource(cache) {}

FTexture::~FTexture() = default;

void FTexture::load(std::string_view path)
{
    m_state = State::k_none;
    const std::optional<Bytes> file = readFile(path);
    try {
        FDebug::checkFile(file.has_value(), "the texture is missing");
        decode(path, *file);
        m_size = m_pixels.size;
        m_state = State::k_loaded;
    } catch (const FDebug::LoomcraftException&) {
        m_pixels = {};
        m_state = State::k_failed;
    }
}

void FTexture::decode(std::string_view path, ByteView file)
{
    switch (fileKind(path)) {
    case TextureFile::k_png: m_pixels = readPngTexture(file); return;
    case TextureFile::k_dds: m_pixels = readDxt1Dds(file); return;
    case TextureFile::k_unknown: FDebug::checkFile(false, "i can't load this surface");
    }
}

void FTexture::createTexture(FRenderContext3D& context)
{
    using platform::TextureImage;
    if (m_texture || !isReady() || !context.m_device)
        return;
    const ByteView pixels(reinterpret_cast<const std::uint8_t*>(m_pixels.pixels.data()),
                          m_pixels.pixels.size() * sizeof(FColor));
    m_texture = context.m_device->createTexture({m_size, TextureImage::k_bgra, TextureImage::k_surface, {pixels}});
    FDebug::check(m_texture != nullptr, "i can't read this texture");
    m_pixels = {};
}
