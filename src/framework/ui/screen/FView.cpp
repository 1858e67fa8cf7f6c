#include "framework/ui/screen/FView.h"

#include "framework/ui/widgets/PixelMath.h"

namespace {

constexpr float k_fieldOfView = 1.0471975803375244f;
/// The camera looks down a little. The angle is in radians: seven half turns and half a degree.
constexpr float k_tilt = 22;
constexpr double k_leastSpan = 0.00001;

/// Wide layouts and wide screens are projected as their 4:3 middle.
constexpr int k_wideReference = 1280;
constexpr int k_wideReferenceMiddle = 960;
constexpr int k_wideScreen = 854;
constexpr int k_wideScreenMiddle = 640;
constexpr double k_wideScreenRise = 0.8;

} // namespace

FWidgetContainer::Transform FView::project(const FWidgetContainer::Transform& flat, float planeDepth,
                                           int referenceWidth, FSize screenSize) const
{
    const int reference = referenceWidth == k_wideReference ? k_wideReferenceMiddle : referenceWidth;
    const bool isWide = screenSize.width == k_wideScreen;
    const double tangent = std::tan(k_fieldOfView * 0.5f);
    const double distance = planeDepth - depth;

    const double span = 2 * distance * reference * tangent;
    const double zoom = (isWide ? k_wideScreenMiddle : screenSize.width) / (span == 0 ? k_leastSpan : span);

    const double left = x * reference / 1000 - reference * distance * tangent;
    // Whole pixels, as the layouts were made for.
    // NOLINTNEXTLINE(bugprone-integer-division)
    const auto half = static_cast<double>(std::int64_t{screenSize.width} * reference / screenSize.height / 2);
    const double rise = (y - 0.5) * half * (isWide ? k_wideScreenRise : 1) - std::tan(k_tilt) * distance * half;

    return {.offset = {truncateToPixel((flat.offset.x + left) * zoom), -truncateToPixel((rise - flat.offset.y) * zoom)},
            .scale = {static_cast<float>(flat.scale.x * zoom), static_cast<float>(flat.scale.y * zoom)},
            .isScaled = true};
}
