#include "contentc/source/Functions.h"

#include "contentc/source/Expression.h"
#include "framework/core/Hash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace contentc {
namespace {

constexpr double k_degree = std::numbers::pi / 180;

struct NumberFunction {
    std::string_view name;
    std::size_t argumentCount;
    double (*call)(const double*);
};

constexpr NumberFunction k_numberFunctions[] = {
    {"sin", 1, [](const double* x) { return std::sin(x[0] * k_degree); }},
    {"cos", 1, [](const double* x) { return std::cos(x[0] * k_degree); }},
    {"tan", 1, [](const double* x) { return std::tan(x[0] * k_degree); }},
    {"atan2", 2, [](const double* x) { return std::atan2(x[0], x[1]) / k_degree; }},
    {"sqrt", 1, [](const double* x) { return std::sqrt(x[0]); }},
    {"exp", 1, [](const double* x) { return std::exp(x[0]); }},
    {"log", 1, [](const double* x) { return std::log(x[0]); }},
    {"pow", 2, [](const double* x) { return std::pow(x[0], x[1]); }},
    {"abs", 1, [](const double* x) { return std::abs(x[0]); }},
    {"floor", 1, [](const double* x) { return std::floor(x[0]); }},
    {"ceil", 1, [](const double* x) { return std::ceil(x[0]); }},
    {"round", 1, [](const double* x) { return std::round(x[0]); }},
    {"min", 2, [](const double* x) { return std::min(x[0], x[1]); }},
    {"max", 2, [](const double* x) { return std::max(x[0], x[1]); }},
    {"clamp", 3, [](const double* x) { return std::max(x[1], std::min(x[0], x[2])); }},
    {"mix", 3, [](const double* x) { return std::lerp(x[0], x[1], x[2]); }},
    {"ease", 1,
     [](const double* x) {
         const double t = std::clamp(x[0], 0.0, 1.0);
         return t * t * (3 - 2 * t);
     }},
};

std::string mixColors(const std::vector<Operand>& arguments, const Location& where)
{
    const Node reader{where};
    const FColor from = reader.toColor(arguments[0].toText());
    const FColor to = reader.toColor(arguments[1].toText());
    const double t = std::clamp(arguments[2].toNumber(where), 0.0, 1.0);
    const auto channel = [t](double a, double b) { return std::lround(std::lerp(a, b, t)); };
    return fmt::format("#{:02x}{:02x}{:02x}", channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b));
}

/// The same seeds give the same number on every machine.
double randomOf(const std::vector<Operand>& seeds)
{
    std::uint32_t hash = 1;
    for (const Operand& seed : seeds)
        hash = hashName(seed.toText() + ',', hash);
    for (const std::uint32_t factor : {0x7FEB352Du, 0x846CA68Bu})
        hash = (hash ^ hash >> 15) * factor;
    return (hash ^ hash >> 16) / 4294967296.0;
}

std::string upperCase(std::string text)
{
    for (char& character : text)
        character = character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
    return text;
}

} // namespace

Operand Operand::of(std::string value)
{
    const std::optional<double> parsed = parseNumber(value);
    return {std::move(value), parsed.value_or(0), parsed.has_value()};
}

std::string Operand::toText() const
{
    return isNumber && text.empty() ? formatNumber(number) : text;
}

double Operand::toNumber(const Location& where) const
{
    if (!isNumber)
        where.fail("'{}' is not a number", text);
    return number;
}

Operand callFunction(std::string_view name, const std::vector<Operand>& arguments, const Location& where)
{
    if (name == "random")
        return Operand::of(randomOf(arguments));
    if (name == "mix" && arguments.size() == 3 && !arguments[0].isNumber)
        return Operand::of(mixColors(arguments, where));
    if (name == "upper" && arguments.size() == 1)
        return Operand::of(upperCase(arguments[0].toText()));

    std::vector<double> numbers;
    numbers.reserve(arguments.size());
    for (const Operand& argument : arguments)
        numbers.push_back(argument.toNumber(where));
    if (name == "pad" && numbers.size() == 2)
        return Operand::of(
            fmt::format("{:0{}}", std::lround(numbers[0]), std::clamp(std::lround(numbers[1]), 1L, 20L)));
    for (const NumberFunction& function : k_numberFunctions) {
        if (function.name == name && function.argumentCount == numbers.size())
            return Operand::of(function.call(numbers.data()));
    }
    where.fail("unknown function '{}' of {} argument(s)", name, numbers.size());
}

} // namespace contentc
