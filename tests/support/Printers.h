#pragma once

#include "framework/core/FColor.h"
#include "platform/Geometry.h"

#include <fmt/core.h>

#include <ostream>

/// How a failed expectation shows the small value types.

inline void PrintTo(FPoint point, std::ostream* out)
{
    *out << fmt::format("({}, {})", point.x, point.y);
}

inline void PrintTo(const FRect& rect, std::ostream* out)
{
    *out << fmt::format("{{{}, {}, {}, {}}}", rect.left, rect.top, rect.right, rect.bottom);
}

inline void PrintTo(FColor color, std::ostream* out)
{
    *out << fmt::format("#{:08X}", color.argb());
}
