#pragma once

#include <array>
#include <cmath>

/// 3D math. Space is left-handed, with +z into the screen; points are row vectors, so `a * b` applies a, then b.

inline constexpr float k_radiansPerDegree = 0.017453292f;
inline constexpr float k_degreesPerRadian = 57.29578f;

/// Halves go away from zero.
inline int roundToInt(float value)
{
    return static_cast<int>(std::lround(value));
}

struct FVector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr FVector3 operator+(FVector3 a, FVector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr FVector3 operator-(FVector3 a, FVector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr FVector3 operator-(FVector3 v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr FVector3 operator*(FVector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    constexpr FVector3& operator+=(FVector3 v) { return *this = *this + v; }
    friend constexpr bool operator==(FVector3, FVector3) = default;
};

constexpr float dot(FVector3 a, FVector3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr FVector3 cross(FVector3 a, FVector3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr FVector3 divide(FVector3 v, float s)
{
    return v * (1 / s);
}

constexpr FVector3 lerp(FVector3 a, FVector3 b, float t)
{
    return a + (b - a) * t;
}

constexpr bool isZero(FVector3 v)
{
    return v == FVector3{};
}

inline float length(FVector3 v)
{
    return std::sqrt(dot(v, v));
}

/// The zero vector gives no finite result.
inline FVector3 normalize(FVector3 v)
{
    return divide(v, length(v));
}

struct FQuaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    friend constexpr bool operator==(const FQuaternion&, const FQuaternion&) = default;
};

/// Along the shorter way. Close rotations are blended linearly and not normalised again.
FQuaternion slerp(const FQuaternion& a, FQuaternion b, float t);

/// Row-major; rows 0 to 2 are the axes and elements 12 to 14 the translation. The identity by default.
struct FMatrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr float& operator[](std::size_t index) { return m[index]; }
    constexpr float operator[](std::size_t index) const { return m[index]; }

    constexpr FVector3 translation() const { return {m[12], m[13], m[14]}; }
    constexpr void setTranslation(FVector3 t)
    {
        m[12] = t.x;
        m[13] = t.y;
        m[14] = t.z;
    }
    friend constexpr bool operator==(const FMatrix4&, const FMatrix4&) = default;
};

FMatrix4 operator*(const FMatrix4& a, const FMatrix4& b);
/// `a` = `a` * `b`, both taken as affine: the upper 3 x 3 parts and the fourth rows combine, and the fourth column is
/// neither read nor written.
void multiplyAffineMatrix(FMatrix4& a, const FMatrix4& b);

/// Without the translation.
constexpr FVector3 transformDirection(FVector3 v, const FMatrix4& m)
{
    return {v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
            v.x * m[2] + v.y * m[6] + v.z * m[10]};
}

constexpr FVector3 transformPoint(FVector3 p, const FMatrix4& m)
{
    return transformDirection(p, m) + m.translation();
}

/// Given the inverse of a transform, this carries a normal through that transform.
constexpr FVector3 rotateByTranspose(const FMatrix4& m, FVector3 v)
{
    return {dot({m[0], m[1], m[2]}, v), dot({m[4], m[5], m[6]}, v), dot({m[8], m[9], m[10]}, v)};
}

FMatrix4 makeLookAt(FVector3 at, FVector3 eye, FVector3 up);
/// Fields of view in degrees; depth runs from 0 at the near plane to 1 at the far one.
FMatrix4 makePerspective(float fovX, float fovY, float nearPlane, float farPlane);
FMatrix4 quaternionToMatrix(const FQuaternion& q);
/// A singular matrix gives no finite result.
FMatrix4 invert(const FMatrix4& m);
/// Multiplies all sixteen elements.
FMatrix4 scaleMatrix(FMatrix4 m, float s);
