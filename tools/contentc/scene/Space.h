#pragma once

#include "contentc/source/Node.h"
#include "framework/core/FMath.h"

namespace contentc {

/// Places and turns as the sources write them. A turn is pitch, yaw and roll in degrees; roll is applied first and yaw
/// last.

FVector3 toVector(const Node& line, std::string_view text);
/// `key=x,y,z`, or one number for all three.
FVector3 vectorOption(const Node& line, std::string_view key, FVector3 fallback = {});
float floatOption(const Node& line, std::string_view key, float fallback);
/// Red, green and blue from 0 to 1.
FVector3 toVector(FColor color);
FColor toColor(FVector3 rgb, float alpha = 1);

FMatrix4 makeTurn(FVector3 degrees);
/// From a line's `scale=`, `turn=` and `at=`.
FMatrix4 placementOf(const Node& line);
/// The matrix must only turn and move.
FQuaternion rotationOf(const FMatrix4& m);

constexpr FVector3 multiply(FVector3 a, FVector3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

constexpr FVector3 mirrored(FVector3 v)
{
    return {-v.x, v.y, v.z};
}

/// Like `normalize`, but zero stays zero.
FVector3 unit(FVector3 v);
/// The direction of the part of `v` that is at right angles to a unit vector.
FVector3 squareTo(FVector3 v, FVector3 axis);
/// Rises smoothly from 0 to 1.
float ease(float t);
float sinDegrees(float angle);
float cosDegrees(float angle);

} // namespace contentc
