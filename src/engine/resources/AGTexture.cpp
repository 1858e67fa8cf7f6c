#include "engine/resources/AGTexture.h"

#include "engine/resources/AGFileManager.h"
#include "engine/resources/AGResourceManager.h"
#include "framework/files/FFileModule.h"
#include "framework/media/image/Dxt1.h"
#include "framework/media/image/Png.h"

namespace {

Bitmap readPngTexture(ByteView bytes)
{
    BigEndianReader reader(bytes);
    return toBitmap(decodePng(reader, PngGray::k_asColor));
}

} // namespace

void AGTexture::load(ByteView bytes, AGResourceManager&)
{
    if (asText(bytes).starts_with("\x89PNG")) {
        const std::lock_guard lock(m_decoding);
        m_png = toBytes(bytes);
    } else {
        show(PictureFile::read(bytes));
    }
}

void AGTexture::decode()
{
    const std::lock_guard lock(m_decoding);
    if (m_png.empty())
        return;
    m_pixels = readPngTexture(m_png);
    m_png = {};
}

bool AGTexture::isDecoded() const
{
    const std::lock_guard lock(m_decoding);
    return m_png.empty();
}

void AGTexture::show(const PictureFile& picture)
{
    const std::lock_guard lock(m_decoding);
    m_png = {};
    m_pixels = Bitmap(picture.size);
    std::ranges::transform(picture.indices, m_pixels.pixels.begin(), [&](std::uint8_t index) {
        const auto& entry = picture.palette[index];
        return FColor::rgba(entry[0], entry[1], entry[2]);
    });
    m_compressedLevels = picture.compressed ? compressDxt1Levels(m_pixels) : std::vector<Bytes>();
    m_texture.reset();
    ++m_revision;
}

const platform::Texture* AGTexture::bind(platform::DrawingDevice& device)
{
    using platform::TextureImage;
    if (m_texture)
        return m_texture.get();

    decode();
    if (!m_compressedLevels.empty())
        m_texture = device.createTexture({m_pixels.size,
                                          TextureImage::k_dxt1,
                                          TextureImage::k_surface,
                                          {m_compressedLevels.begin(), m_compressedLevels.end()}});
    if (!m_texture) {
        const ByteView pixels(reinterpret_cast<const std::uint8_t*>(m_pixels.pixels.data()),
                              m_pixels.pixels.size() * sizeof(FColor));
        m_texture = device.createTexture({m_pixels.size, TextureImage::k_bgra, TextureImage::k_surface, {pixels}});
    }
    if (m_texture) {
        m_pixels = {};
        m_compressedLevels.clear();
    }
    return m_texture.get();
}

bool AGTexture::openPalettized(const std::string& name, const std::string& paletteFile)
{
    const std::string pictureFile = name.substr(0, name.rfind('.')) + ".pic";
    const FFileModule& files = service<FFileModule>();
    if (m_pending || !files.findFile(pictureFile) || !files.findFile(paletteFile))
        return false;
    PictureFile picture = AGFileManager::read<PictureFile>(pictureFile);
    picture.palette = AGFileManager::read<PaletteFile>(paletteFile).palette;
    m_pending = std::move(picture);
    return true;
}

void AGTexture::uploadPalettized()
{
    if (m_pending)
        show(*m_pending);
    m_pending.reset();
}

void AGTexture::offerCoordinates(AGTrackUV coordinates)
{
    if (m_coordinates.isEmpty())
        m_coordinates = std::move(coordinates);
}
