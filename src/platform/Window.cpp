#include "platform/Window.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

int rescale(int value, int from, int to)
{
    return static_cast<int>(std::floor(static_cast<double>(value) * to / std::max(from, 1)));
}

} // namespace

FSize fitWithin(FSize picture, FSize room)
{
    return {std::min(room.width, rescale(picture.width, picture.height, room.height)),
            std::min(room.height, rescale(picture.height, picture.width, room.width))};
}

FRect Window::viewport() const
{
    const FSize client = clientSize();
    const FSize fitted = fitWithin(pictureSize(), client);
    return FRect::at({(client.width - fitted.width) / 2, (client.height - fitted.height) / 2}, fitted);
}

FPoint Window::toPicture(FPoint clientPoint) const
{
    const FRect view = viewport();
    const FSize picture = pictureSize();
    return {rescale(clientPoint.x - view.left, view.width(), picture.width),
            rescale(clientPoint.y - view.top, view.height(), picture.height)};
}

FRect Window::toClient(const FRect& pictureArea) const
{
    const FRect view = viewport();
    const FSize picture = pictureSize();
    // Rounded up, so that exactly the client pixels that `toPicture` puts inside the area are kept.
    const auto map = [&](int x, int y) {
        return view.topLeft() -
               FPoint{rescale(-x, picture.width, view.width()), rescale(-y, picture.height, view.height())};
    };
    return FRect::between(map(pictureArea.left, pictureArea.top), map(pictureArea.right, pictureArea.bottom));
}

} // namespace platform
