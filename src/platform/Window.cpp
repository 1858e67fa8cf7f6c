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
    // A client pixel shows the picture where its middle falls, and so it points there too: by its corner, a pixel
    // that shows most of a control's edge would miss it wherever the picture is scaled.
    const FRect view = viewport();
    const FSize picture = pictureSize();
    return {rescale(2 * (clientPoint.x - view.left) + 1, 2 * view.width(), picture.width),
            rescale(2 * (clientPoint.y - view.top) + 1, 2 * view.height(), picture.height)};
}

FRect Window::toClient(const FRect& pictureArea) const
{
    const FRect view = viewport();
    const FSize picture = pictureSize();
    // The first client pixel whose middle lies at or past the picture's edge: exactly the client pixels that
    // `toPicture` puts inside the area are kept.
    const auto first = [](int edge, int of, int shown) { return -rescale(of - 2 * edge * shown, 2 * of, 1); };
    const auto map = [&](int x, int y) {
        return view.topLeft() + FPoint{first(x, picture.width, view.width()), first(y, picture.height, view.height())};
    };
    return FRect::between(map(pictureArea.left, pictureArea.top), map(pictureArea.right, pictureArea.bottom));
}

} // namespace platform
