#include "framework/media/image/Bitmap.h"

#include <algorithm>
#include <cstring>

Bitmap Bitmap::cropped(const FRect& area) const
{
    Bitmap part(area.size());
    for (int y = 0; y < area.height(); ++y)
        std::copy_n(&at(area.left, area.top + y), area.width(), &part.at(0, y));
    return part;
}

FRect Bitmap::visibleArea(int margin) const
{
    FRect area{size.width, size.height, 0, 0};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (at(x, y).a != 0)
                area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1), y + 1};
        }
    }
    if (area.isEmpty())
        return {0, 0, 1, 1};
    return {std::max(area.left - margin, 0), std::max(area.top - margin, 0), std::min(area.right + margin, size.width),
            std::min(area.bottom + margin, size.height)};
}

Bitmap toBitmap(const PixelRecord& record)
{
    Bitmap bitmap(record.size);
    // What the decoders deliver, whole, is already laid out as colours: only the order of the rows differs.
    if (record.format == k_pixelBgra32 && record.stored.size() == record.size && record.stored.x0 == 0 &&
        record.stored.y0 == 0) {
        static_assert(sizeof(FColor) == 4);
        for (int y = 0; y < record.size.height; ++y)
            std::memcpy(&bitmap.at(0, y), record.row(record.size.height - 1 - y), sizeof(FColor) * record.size.width);
        return bitmap;
    }
    for (int y = 0; y < record.size.height; ++y) {
        for (int x = 0; x < record.size.width; ++x)
            bitmap.at(x, y) = record.getPixel(x, record.size.height - 1 - y);
    }
    return bitmap;
}
