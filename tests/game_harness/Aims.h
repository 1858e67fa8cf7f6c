#pragma once

#include "framework/ui/widgets/FWidget.h"
#include "harness/ApplicationDriver.h"
#include "platform/Geometry.h"

#include <vector>

/// Where a player may aim at what is drawn in that rectangle: its middle, the middle of each edge, and a little way in
/// from each corner, which may be round.
inline std::vector<FPoint> aimsAt(const FRect& drawn, int cornerInset)
{
    const FPoint middle = drawn.center();
    const int right = drawn.right - 1;
    const int bottom = drawn.bottom - 1;
    return {middle,
            {middle.x, drawn.top},
            {right, middle.y},
            {middle.x, bottom},
            {drawn.left, middle.y},
            {drawn.left + cornerInset, drawn.top + cornerInset},
            {right - cornerInset, drawn.top + cornerInset},
            {right - cornerInset, bottom - cornerInset},
            {drawn.left + cornerInset, bottom - cornerInset}};
}

/// The aims at a widget, as `aimsAt` gives them in its parent's coordinates, at which the pointer would not meet it or
/// something in it: none for a widget that answers wherever it is seen.
inline std::vector<FPoint> missedAims(const ApplicationDriver& driver, const FWidget& widget, int cornerInset)
{
    std::vector<FPoint> missed;
    for (const FPoint aim : aimsAt(widget.getRect(), cornerInset)) {
        const FWidget* met = driver.widgetAt(widget.mapToScreen(aim));
        if (!met || !met->isWithin(widget))
            missed.push_back(aim);
    }
    return missed;
}
