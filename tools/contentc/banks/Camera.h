#pragma once

#include "framework/ui/screen/ScreenFile.h"

namespace contentc {

/// Screen files give views and depths in the camera's own units. Sources say what they want to see, and these two
/// work the numbers out from the projection of FWidgetContainer.

/// The view that has this point of the plane at depth 1 in the middle of the screen, enlarged by `zoom`.
ScreenFile::View viewOf(FPointF center, double zoom);

/// Puts a container at a depth so that from the view of the whole screen it looks just as it is drawn.
void placeAtDepth(ScreenFile::Container& container, double depth);

/// The camera stands here for the view of the whole screen. Only what lies deeper can be seen.
double homeDepth();

} // namespace contentc
