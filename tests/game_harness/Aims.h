#pragma once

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
