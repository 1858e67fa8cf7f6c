#pragma once

#include "framework/core/FRandom.h"
#include "framework/media/FPixmap.h"
#include "platform/DrawingDevice.h"

#include <cstring>

inline FHandle<FPixmap> makePixmap(FSize size, const std::function<FColor(int x, int y)>& colorAt)
{
    PixelRecord record = PixelRecord::allocate(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const FColor color = colorAt(x, y);
            std::memcpy(record.row(size.height - 1 - y) + x * sizeof color, &color, sizeof color);
        }
    return makeHandle<FPixmap>(std::move(record));
}

/// No pixel is like its neighbours, so the slightest shift or blur shows.
inline FHandle<FPixmap> makeNoise(FSize size)
{
    FRandom random(1);
    return makePixmap(size, [&](int, int) { return FColor::fromArgb(random.next() | 0xFF404040); });
}

/// Red and green above, blue and white below.
inline FHandle<FPixmap> makeQuarters(FSize size)
{
    return makePixmap(size, [&](int x, int y) {
        constexpr std::uint32_t k_colors[2][2] = {{0xFFFF0000, 0xFF00FF00}, {0xFF0000FF, 0xFFFFFFFF}};
        return FColor::fromArgb(k_colors[2 * y / size.height][2 * x / size.width]);
    });
}

/// How many pixels of an area of the picture differ from those that `expected` gives for it.
inline int countWrong(const platform::Picture& picture, const FRect& area,
                      const std::function<FColor(int x, int y)>& expected)
{
    int wrong = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            wrong += (picture.at(x, y) ^ expected(x, y).argb()) & 0xFFFFFF ? 1 : 0;
    return wrong;
}

/// What an image looks like over black, with its top-left corner at a point.
inline auto placedAt(const FHandle<FPixmap>& image, FPoint corner)
{
    return [=](int x, int y) { return image->getPixel(x - corner.x, image->getSize().height - 1 - (y - corner.y)); };
}
