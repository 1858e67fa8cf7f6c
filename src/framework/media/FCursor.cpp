#include "framework/media/FCursor.h"

#include "framework/media/FPixmap.h"

FHandle<FCursor> FCursor::createDefault()
{
    return makeHandle<FCursor>();
}

FHandle<FCursor> FCursor::createFromImage(const FHandle<FPixmap>& image)
{
    const std::lock_guard lock(image->rootPixmap().mutex());
    const PixelRecord& picture = image->pixelData();
    const int longest = std::max(picture.size.width, picture.size.height);
    const int side = longest > 16 ? 32 : longest > 8 ? 16 : 8;
    const auto inside = [side](float pivot) { return std::clamp(static_cast<int>(pivot), 0, side - 1); };

    auto cursor = makeHandle<FCursor>();
    cursor->m_image = {.size = {side, side},
                       .hotspot = {inside(picture.pivot.x), inside(picture.pivot.y)},
                       .pixels = picture.argbFromTop({side, side})};
    return cursor;
}
