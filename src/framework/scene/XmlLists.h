#pragma once

#include "framework/core/FDebug.h"
#include "framework/core/FMath.h"
#include "framework/files/FXmlSerializer.h"

#include <span>

/// Reads or writes a fixed run of floats as an XML list of `Number`s, each the float times `scale`: a colour kept in
/// 0..1 is written in 0..255 with a scale of 255. A shorter list is a damaged file.
template <class Number>
void serializeScaledList(FXmlSerializer& xml, std::string_view key, std::span<float> values, float scale = 1)
{
    std::vector<Number> list;
    if (!xml.isReading()) {
        for (const float value : values)
            list.push_back(std::is_integral_v<Number> ? static_cast<Number>(roundToInt(value * scale))
                                                      : static_cast<Number>(value * scale));
    }
    xml.serialize(key, list);
    if (!xml.isReading())
        return;
    FDebug::checkFile(list.size() >= values.size(), "a list is too short");
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(list[i]) / scale;
}
