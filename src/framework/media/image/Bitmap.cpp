#include "framework/media/image/Bitmap.h"

#include <algorithm>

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
    for (int y = 0; y < record.size.height; ++y) {
        for (int x = 0; x < record.size.width; ++x)
            bitmap.at(x, y) = record.getPixel(x, record.size.height - 1 - y);
    }
    return bitmap;
}
