#pragma once

#include "framework/files/FXmlSerializer.h"

#include <algorithm>
#include <type_traits>

/// For the user's files, whose numbers cannot be trusted.
template <class Number>
void serializeInRange(FXmlSerializer& xml, std::string_view key, Number& value, std::type_identity_t<Number> lowest,
                      std::type_identity_t<Number> highest)
{
    xml.serialize(key, value);
    value = std::clamp(value, lowest, highest);
}

/// A list of a fixed length; items that the file lacks stay as they are, and those it has too many are passed over.
template <class Item, std::size_t Size>
void serializeArray(FXmlSerializer& xml, std::string_view key, std::array<Item, Size>& items)
{
    const std::size_t count = std::min(Size, xml.beginList(key, Size));
    for (std::size_t index = 0; index < count; ++index)
        xml.serialize(FXmlSerializer::itemKey(index), items[index]);
    xml.endSection();
}
