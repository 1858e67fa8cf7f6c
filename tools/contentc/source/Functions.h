#pragma once

#include "contentc/source/Location.h"

#include <vector>

namespace contentc {

/// What an expression computes with. A number is kept as one, so that it loses no digits on the way.
struct Operand {
    std::string text;
    double number = 0;
    bool isNumber = false;

    static Operand of(double value) { return {.number = value, .isNumber = true}; }
    static Operand of(std::string value);
    std::string toText() const;
    double toNumber(const Location& where) const;
};

/// sin cos tan atan2 (in degrees), sqrt exp log pow abs floor ceil round min max, clamp(x, low, high), ease(t),
/// mix(a, b, t) of numbers or colours, random(seed...) from 0 up to 1, pad(number, digits), upper(text).
Operand callFunction(std::string_view name, const std::vector<Operand>& arguments, const Location& where);

} // namespace contentc
