#include "contentc/art/Image.h"

#include <algorithm>

namespace contentc {

Image::Image(FSize imageSize, FColor fill)
    : size(imageSize), pixels(static_cast<std::size_t>(size.width * size.height), fill)
{
}

bool Image::isOpaque() const
{
    return std::ranges::all_of(pixels, [](FColor pixel) { return pixel.a == 255; });
}

FRect Image::inkBounds() const
{
    FRect bounds{size.width, size.height, 0, 0};
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (at(x, y).a != 0)
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1), y + 1};
        }
    }
    return bounds.isEmpty() ? FRect{} : bounds;
}

Image Image::cropped(const FRect& area) const
{
    Image result(area.size());
    result.paste(*this, -area.topLeft());
    return result;
}

void Image::paste(const Image& other, FPoint topLeft)
{
    for (int y = std::max(0, topLeft.y); y < std::min(size.height, topLeft.y + other.size.height); ++y) {
        for (int x = std::max(0, topLeft.x); x < std::min(size.width, topLeft.x + other.size.width); ++x)
            at(x, y) = other.at(x - topLeft.x, y - topLeft.y);
    }
}

void Image::bleedEdges()
{
    const FRect whole = FRect::at({}, size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (at(x, y).a != 0)
                continue;
            FColor strongest = k_transparent;
            for (int i = 0; i < 9; ++i) {
                const FPoint near{x + i % 3 - 1, y + i / 3 - 1};
                if (whole.contains(near) && at(near.x, near.y).a > strongest.a)
                    strongest = at(near.x, near.y);
            }
            at(x, y) = strongest.withAlpha(0);
        }
    }
}

} // namespace contentc
