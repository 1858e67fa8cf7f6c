#include "framework/media/PixelRecord.h"

#include "framework/core/FDebug.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int k_pixelBytes = 4;
constexpr int k_alphaByte = 3;

void checkHas32BitPixels(const PixelRecord& record)
{
    FDebug::check(record.format == k_pixelBgra32 || record.format == k_pixelRgba32, "Only supporting 32-bit pixels");
}

} // namespace

void checkImageSize(FSize size)
{
    if (size.isEmpty() || size.width > k_maxImageSide || size.height > k_maxImageSide)
        FDebug::corruptedFile().raise("Image size ({} x {}) within 1 to {}", size.width, size.height, k_maxImageSide);
}

PixelRecord PixelRecord::allocate(FSize size, PixelFormatId format)
{
    checkImageSize(size);
    const PixelFormat* layout = findPixelFormat(format);
    FDebug::check(layout != nullptr, "No such pixel format");

    PixelRecord record{.size = size, .stored = {0, 0, size.width, size.height}, .format = format};
    record.pitch = layout->bytesFor(size.width);
    record.pixels.resize(record.pitch * size.height);
    record.centerPivot();
    return record;
}

void PixelRecord::place(const TrimRecord& trim)
{
    checkImageSize(trim.fullSize);
    const auto [width, height] = stored.size();
    const auto [x, y] = trim.offset;
    FDebug::checkFile(x >= 0 && y >= 0 && x <= trim.fullSize.width - width && y <= trim.fullSize.height - height,
                      "The trimmed image lies outside its picture");
    size = trim.fullSize;
    stored = {x, size.height - y - height, x + width, size.height - y};
}

FColor PixelRecord::getPixel(int x, int y) const
{
    return stored.contains(x, y) ? findPixelFormat(format)->readBgra(row(y), x - stored.x0) : k_transparent;
}

std::vector<std::uint32_t> PixelRecord::argbFromTop(FSize area) const
{
    std::vector<std::uint32_t> argb;
    argb.reserve(static_cast<std::size_t>(std::max(area.width, 0) * std::max(area.height, 0)));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x)
            argb.push_back(getPixel(x, size.height - 1 - y).argb());
    }
    return argb;
}

void PixelRecord::maskedCopy(const PixelRecord& other, std::uint8_t key)
{
    const StoredRect shared{std::max(stored.x0, other.stored.x0), std::max(stored.y0, other.stored.y0),
                            std::min(stored.x1, other.stored.x1), std::min(stored.y1, other.stored.y1)};
    if (shared.size().isEmpty() || &other == this)
        return;
    checkHas32BitPixels(*this);
    checkHas32BitPixels(other);

    for (int y = shared.y0; y < shared.y1; ++y) {
        std::uint8_t* to = row(y) + (shared.x0 - stored.x0) * k_pixelBytes;
        const std::uint8_t* from = other.row(y) + (shared.x0 - other.stored.x0) * k_pixelBytes;
        for (int x = shared.x0; x < shared.x1; ++x, to += k_pixelBytes, from += k_pixelBytes) {
            if (to[k_alphaByte] == key)
                std::memcpy(to, from, k_pixelBytes);
        }
    }
}

void PixelRecord::copyAlpha(const PixelRecord& alpha)
{
    if (alpha.pixels.empty())
        return;
    checkHas32BitPixels(*this);
    checkHas32BitPixels(alpha);
    FDebug::checkFile(alpha.stored.size() == stored.size(), "The alpha image and the colour image differ in size");

    const auto [width, height] = stored.size();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* to = row(stored.y0 + y);
        const std::uint8_t* from = alpha.row(alpha.stored.y0 + y);
        for (int i = k_alphaByte; i < width * k_pixelBytes; i += k_pixelBytes)
            to[i] = from[i];
    }
}
