#include "contentc/scene/Space.h"

#include "framework/core/FString.h"

#include <algorithm>

namespace contentc {

FVector3 toVector(const Node& line, std::string_view text)
{
    const std::vector<std::string_view> items = FString::split(text, ',');
    if (items.size() != 1 && items.size() != 3)
        line.fail("'{}' is not x,y,z", text);
    const auto item = [&](std::size_t i) { return static_cast<float>(line.toNumber(items[i % items.size()])); };
    return {item(0), item(1), item(2)};
}

FVector3 vectorOption(const Node& line, std::string_view key, FVector3 fallback)
{
    const std::string* text = line.findOption(key);
    return text ? toVector(line, *text) : fallback;
}

float floatOption(const Node& line, std::string_view key, float fallback)
{
    return static_cast<float>(line.numberOption(key, fallback));
}

FVector3 toVector(FColor color)
{
    return {color.r / 255.f, color.g / 255.f, color.b / 255.f};
}

FColor toColor(FVector3 rgb, float alpha)
{
    const auto level = [](float value) { return roundToInt(std::clamp(value, 0.f, 1.f) * 255); };
    return FColor::rgba(level(rgb.x), level(rgb.y), level(rgb.z), level(alpha));
}

FMatrix4 makeTurn(FVector3 degrees)
{
    const auto about = [](FVector3 axis, float angle) {
        const FVector3 v = axis * sinDegrees(angle / 2);
        return quaternionToMatrix({v.x, v.y, v.z, cosDegrees(angle / 2)});
    };
    return about({0, 0, 1}, degrees.z) * about({1, 0, 0}, degrees.x) * about({0, 1, 0}, degrees.y);
}

FMatrix4 placementOf(const Node& line)
{
    const FVector3 scale = vectorOption(line, "scale", {1, 1, 1});
    FMatrix4 matrix;
    matrix[0] = scale.x;
    matrix[5] = scale.y;
    matrix[10] = scale.z;
    matrix = matrix * makeTurn(vectorOption(line, "turn"));
    matrix.setTranslation(vectorOption(line, "at"));
    return matrix;
}

FQuaternion rotationOf(const FMatrix4& m)
{
    // Each of these is the quaternion times four times one of its parts; the one with the largest part is the safest.
    const std::array<std::array<float, 4>, 4> scaled{{
        {1 + m[0] - m[5] - m[10], m[1] + m[4], m[2] + m[8], m[6] - m[9]},
        {m[1] + m[4], 1 - m[0] + m[5] - m[10], m[6] + m[9], m[8] - m[2]},
        {m[2] + m[8], m[6] + m[9], 1 - m[0] - m[5] + m[10], m[1] - m[4]},
        {m[6] - m[9], m[8] - m[2], m[1] - m[4], 1 + m[0] + m[5] + m[10]},
    }};
    std::size_t best = 0;
    for (std::size_t i = 1; i < scaled.size(); ++i)
        best = scaled[i][i] > scaled[best][best] ? i : best;
    const auto& q = scaled[best];
    const float size = 2 * std::sqrt(q[best]);
    return {q[0] / size, q[1] / size, q[2] / size, q[3] / size};
}

FVector3 unit(FVector3 v)
{
    return dot(v, v) > 1e-12f ? normalize(v) : FVector3{};
}

FVector3 squareTo(FVector3 v, FVector3 axis)
{
    return unit(v - axis * dot(v, axis));
}

float ease(float t)
{
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

float sinDegrees(float angle)
{
    return std::sin(angle * k_radiansPerDegree);
}

float cosDegrees(float angle)
{
    return std::cos(angle * k_radiansPerDegree);
}

} // namespace contentc
