#pragma once

#include "framework/core/FHandle.h"

#include <string>

/// A text to show. It is shared, so that reloading a bank in another variant reaches every label that shows it.
using FText = FHandle<const std::wstring>;

inline FText makeText(std::wstring text)
{
    return makeHandle<const std::wstring>(std::move(text));
}

/// The characters of a text; none for an empty handle.
inline std::wstring_view textOf(const FText& text)
{
    return text ? std::wstring_view(*text) : std::wstring_view();
}
