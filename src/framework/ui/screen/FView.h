#pragma once

#include "framework/ui/widgets/FWidgetContainer.h"

/// Where the camera of a screen stands. Containers that have a depth are seen from there, in perspective; moving
/// from view to view is all there is to a camera move over a set.
///
/// With a reference width of 800, a container is drawn as it was laid out from x 500, y 0.5077 and a depth that is
/// 0.866 less than its own. Half that distance doubles its size.
struct FView {
    double x = 0;
    double y = 0;
    double depth = 0;

    /// How content with that transform, standing at `planeDepth`, appears from here.
    FWidgetContainer::Transform project(const FWidgetContainer::Transform& flat, float planeDepth, int referenceWidth,
                                        FSize screenSize = k_screenSize) const;

    friend bool operator==(const FView&, const FView&) = default;
};
