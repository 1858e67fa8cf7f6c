#include "framework/media/FPixmap.h"

#include "framework/media/image/PixmapModules.h"

#include <cstring>

namespace {

/// Of a 32-bit pixel.
constexpr int k_alphaByte = 3;

std::size_t hitRowBytes(const StoredRect& stored)
{
    return (static_cast<std::size_t>(stored.x1 - stored.x0) + 7) / 8;
}

FAssetLoaderInterface* findLoader(std::string_view fileName)
{
    if (fileName.ends_with(".png"))
        return &service<FPngModule>();
    if (fileName.ends_with(".jpg"))
        return &service<FJpegModule>();
    if (fileName.ends_with(".j32"))
        return &service<FJpeg32Module>();
    return nullptr;
}

} // namespace

FPixmap::FPixmap(FFileHandle file, unsigned flags)
{
    FAssetLoaderInterface* loader = findLoader(file->name());
    if (!loader)
        FDebug::Failure().raise("Pixmap? {}", file->name());
    setLoader(loader);
    setFlags(flags);
    attachFile(std::move(file));
}

FAssetLoaderInterface* FPixmap::chooseLoader()
{
    return findLoader(name());
}

void FPixmap::readDescription(BigEndianReader& reader)
{
    m_pixelHitTest = reader.readUChar() == 1;
    reader.readUChar(); // Reserved.
    const int x = reader.readShort();
    const int y = reader.readShort();
    // A bank has many pictures that a visit never shows, so this loads none.
    m_chosenPivot = m_record.pivot = toFloat({x, y});
}

void FPixmap::setPixels(PixelRecord record)
{
    freePixels();
    m_asDecoded = isDecoding() && file() != nullptr;
    m_record = std::move(record);
    m_record.pivot = m_chosenPivot.value_or(m_record.pivot);
    markLoaded();
}

void FPixmap::decodesAgainBy(std::function<PixelRecord()> decode)
{
    const std::lock_guard lock(mutex());
    m_decodedBy = std::move(decode);
    m_asDecoded = true;
}

void FPixmap::setTrimmedPixels(PixelRecord record, const TrimRecord& trim)
{
    record.place(trim);
    record.centerPivot();
    setPixels(std::move(record));
}

void FPixmap::setSourcePixmap(FHandle<FPixmap> source)
{
    freePixels();
    m_sourcePixmap = std::move(source);
    if (m_sourcePixmap && !isReady())
        markLoaded();
}

void FPixmap::copyFrom(const FHandle<FPixmap>& other)
{
    PixelRecord copy = other->pixelData();
    m_pixelHitTest = other->isPixelHitTest();
    m_chosenPivot.reset();
    setPixels(std::move(copy));
}

void FPixmap::freePixels()
{
    m_material.reset();
    m_sourcePixmap.reset();
    m_record = {.scale = m_record.scale, .pivot = m_record.pivot};
    m_hits = Bytes();
    m_pixelsGone = m_asDecoded = false;
    m_decodedBy = nullptr;
}

const PixelRecord& FPixmap::pixelData()
{
    FPixmap& root = rootPixmap();
    root.decodeAgain();
    return root.m_record;
}

FColor FPixmap::getPixel(int x, int y)
{
    FPixmap& root = rootPixmap();
    const std::lock_guard lock(root.mutex());
    return root.pixelData().getPixel(x, y);
}

bool FPixmap::hasPixels()
{
    return sizeBeforeDecoding() || pixelLayout().format != k_pixelNone;
}

FSize FPixmap::getSize()
{
    if (const std::optional<FSize> size = sizeBeforeDecoding())
        return *size;
    return pixelLayout().size;
}

bool FPixmap::reachesAlpha(int x, int y, int alpha)
{
    FPixmap& root = rootPixmap();
    {
        const std::lock_guard lock(root.mutex());
        const StoredRect& stored = root.m_record.stored;
        if (root.m_pixelsGone && !root.m_hits.empty() && alpha == k_hitAlpha) {
            if (!stored.contains(x, y))
                return false;
            const auto column = static_cast<std::size_t>(x - stored.x0);
            const std::uint8_t bits =
                root.m_hits[static_cast<std::size_t>(y - stored.y0) * hitRowBytes(stored) + column / 8];
            return (bits >> (column % 8) & 1) != 0;
        }
    }
    return root.getPixel(x, y).a >= alpha;
}

void FPixmap::letPixelsGo()
{
    FPixmap& root = rootPixmap();
    const std::lock_guard lock(root.mutex());
    PixelRecord& record = root.m_record;
    if (root.m_pixelsGone || !root.m_asDecoded || record.format != k_pixelBgra32 || !root.m_material)
        return;
    if (root.m_pixelHitTest) {
        const auto width = static_cast<std::size_t>(record.stored.x1 - record.stored.x0);
        const std::size_t rowBytes = hitRowBytes(record.stored);
        Bytes hits(rowBytes * static_cast<std::size_t>(record.stored.y1 - record.stored.y0));
        std::uint8_t* out = hits.data();
        for (int y = record.stored.y0; y < record.stored.y1; ++y, out += rowBytes) {
            const std::uint8_t* row = record.row(y);
            for (std::size_t x = 0; x < width; ++x)
                out[x / 8] |= static_cast<std::uint8_t>((row[4 * x + k_alphaByte] >= k_hitAlpha) << (x % 8));
        }
        root.m_hits = std::move(hits);
    }
    record.pixels = Bytes();
    root.m_pixelsGone = true;
}

void FPixmap::decodeAgain()
{
    const std::lock_guard lock(mutex());
    if (!m_pixelsGone)
        return;
    // The same file, or the same frame, decodes to the same pixels, so the texture made from them stays.
    FHandle<FMaterial> material = std::move(m_material);
    const PixelRecord layout{.scale = m_record.scale, .pivot = m_record.pivot};
    if (m_decodedBy) {
        m_record = m_decodedBy();
        m_hits = Bytes();
        m_pixelsGone = false;
    } else {
        unload(true);
        ensureLoaded();
    }
    m_record.scale = layout.scale;
    m_record.pivot = layout.pivot;
    m_material = std::move(material);
}

std::optional<FSize> FPixmap::sizeBeforeDecoding()
{
    // Asked for each picture that a frame draws: one that is decoded answers without a look at its file.
    if (isReady())
        return std::nullopt;
    const std::lock_guard lock(mutex());
    const FFileHandle source = file();
    if (isReady() || !source || loader() != &service<FPngModule>())
        return std::nullopt;
    if (m_sizedFile != source) {
        const FDebug::Subject subject(source->name());
        const Bytes bytes = source->open()->readAll();
        BigEndianReader reader(bytes);
        m_sizeBeforeDecoding = readPngSize(reader);
        m_sizedFile = source;
    }
    return m_sizeBeforeDecoding;
}

FPixmap& FPixmap::rootPixmap()
{
    ensureLoaded();
    return m_sourcePixmap ? m_sourcePixmap->rootPixmap() : *this;
}

PixelRecord& FPixmap::ownRecord()
{
    ensureLoaded();
    if (m_sourcePixmap)
        copyFrom(m_sourcePixmap);
    return m_record;
}

PixelRecord& FPixmap::changePixels()
{
    PixelRecord& record = ownRecord();
    decodeAgain();
    m_material.reset();
    m_asDecoded = false;
    return record;
}

void FPixmap::setPivot(int x, int y)
{
    PixelRecord& record = ownRecord();
    m_chosenPivot = record.pivot = toFloat({x, y});
}

void FPixmap::setScale(float scale)
{
    ownRecord().scale = scale;
}

void FPixmap::readPixels(const PixelTarget& target, const FRect& area, FPoint position)
{
    const PixelFormat* format = findPixelFormat(target.format);
    FDebug::check(format && position.x >= 0 && position.y >= 0, "Invalid pixel target");
    const int width = std::min(area.width(), target.size.width - position.x);
    const int height = std::min(area.height(), target.size.height - position.y);
    if (width <= 0 || height <= 0)
        return;
    const std::size_t pitch = format->bytesFor(target.size.width);
    FDebug::check(target.bytes.size() >= pitch * target.size.height, "The pixel target is too small");

    // Held to the last row, or the graphics could let the pixels go on their thread while they are copied.
    FPixmap& root = rootPixmap();
    const std::lock_guard lock(root.mutex());
    const PixelRecord& source = root.pixelData();
    const int left = area.left;
    const int bottom = source.size.height - area.bottom;
    const bool copyRows = target.format == source.format && format->bitsPerPixel >= 8 &&
                          source.stored.contains(left, bottom) &&
                          source.stored.contains(left + width - 1, bottom + height - 1);

    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = target.bytes.data() + (position.y + y) * pitch;
        if (copyRows) {
            std::memcpy(row + format->bytesFor(position.x),
                        source.row(bottom + y) + format->bytesFor(left - source.stored.x0), format->bytesFor(width));
        } else {
            for (int x = 0; x < width; ++x)
                format->writeBgra(source.getPixel(left + x, bottom + y), row, position.x + x);
        }
    }
}
