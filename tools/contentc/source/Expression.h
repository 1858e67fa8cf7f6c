#pragma once

#include "contentc/source/Scope.h"

namespace contentc {

/// Works out arithmetic over numbers, 'texts', #colours and variables: `c ? a : b`, `or and not`, `== != < <= > >=`,
/// `+ - * / %`, `list[index]`, and the functions of Functions.h. A truth is 1 or 0.
std::string evaluate(std::string_view expression, const Scope& scope, const Location& where);

/// Anything but nothing, "0", "no" and "none".
bool isTrue(std::string_view value);
std::optional<double> parseNumber(std::string_view text);
/// With at most six decimals, and none that are not needed.
std::string formatNumber(double value);
/// The words of a value, those unquoted cut at their commas.
Scope::Value itemsOf(const Scope::Value& value);
/// The words of a value with spaces between them.
std::string textOf(const Scope::Value& value);

} // namespace contentc
