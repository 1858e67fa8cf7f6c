#include "contentc/banks/Camera.h"

#include <cmath>
#include <numbers>

namespace contentc {
namespace {

/// How far from the camera a plane is drawn at its own size, with a field of view of 60 degrees.
constexpr double k_trueDistance = std::numbers::sqrt3 / 2;
/// Pixels of the plane to one unit of a view's x and y.
constexpr double k_pixelsPerX = k_screenSize.width / ScreenFile::k_fixedPoint;
/// In whole pixels, as the game's views have it.
// NOLINTNEXTLINE(bugprone-integer-division)
constexpr double k_pixelsPerY = k_screenSize.width * k_screenSize.width / k_screenSize.height / 2;

/// The projection lifts every plane by these few screen pixels.
double lift()
{
    return std::tan(22.0) * k_trueDistance * k_pixelsPerY;
}

} // namespace

ScreenFile::View viewOf(FPointF center, double zoom)
{
    return {.x = static_cast<int>(std::lround(center.x / k_pixelsPerX)),
            .y = 0.5 + ((k_screenSize.height / 2.0 + lift()) / zoom - center.y) / k_pixelsPerY,
            .depth = 1 - k_trueDistance / zoom};
}

void placeAtDepth(ScreenFile::Container& container, double depth)
{
    const double shrinking = (depth - homeDepth()) / k_trueDistance;
    container.depth = static_cast<float>(depth);
    container.scale = container.scale * static_cast<float>(shrinking);
    container.contentOffset.x += static_cast<int>(std::lround(k_screenSize.width / 2.0 * (shrinking - 1)));
    container.contentOffset.y += static_cast<int>(std::lround(lift() * (1 - shrinking)));
}

double homeDepth()
{
    return 1 - k_trueDistance;
}

} // namespace contentc
