#include "framework/core/FMath.h"

FQuaternion slerp(const FQuaternion& a, FQuaternion b, float t)
{
    constexpr float k_closeEnoughToBlend = 0.9f;

    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float weightA = 1 - t;
    float weightB = t;
    if (cosine <= k_closeEnoughToBlend) {
        const float angle = std::acos(cosine);
        weightA = std::sin(weightA * angle) / std::sin(angle);
        weightB = std::sin(weightB * angle) / std::sin(angle);
    }
    return {weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y, weightA * a.z + weightB * b.z,
            weightA * a.w + weightB * b.w};
}

FMatrix4 operator*(const FMatrix4& a, const FMatrix4& b)
{
    FMatrix4 product;
    for (std::size_t row = 0; row < 16; row += 4)
        for (std::size_t column = 0; column < 4; ++column)
            product[row + column] = a[row] * b[column] + a[row + 1] * b[column + 4] + a[row + 2] * b[column + 8] +
                                    a[row + 3] * b[column + 12];
    return product;
}

void multiplyAffineMatrix(FMatrix4& a, const FMatrix4& b)
{
    const FMatrix4 left = a;
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            float sum = row == 3 ? b[12 + column] : 0.0f;
            for (std::size_t k = 0; k < 3; ++k)
                sum += left[4 * row + k] * b[4 * k + column];
            a[4 * row + column] = sum;
        }
    }
}

// clang-format off
FMatrix4 makeLookAt(FVector3 at, FVector3 eye, FVector3 up)
{
    const FVector3 z = normalize(at - eye);
    const FVector3 x = normalize(cross(up, z));
    const FVector3 y = cross(z, x);
    return {{x.x,          y.x,          z.x,          0,
             x.y,          y.y,          z.y,          0,
             x.z,          y.z,          z.z,          0,
             -dot(x, eye), -dot(y, eye), -dot(z, eye), 1}};
}

FMatrix4 makePerspective(float fovX, float fovY, float nearPlane, float farPlane)
{
    const auto zoom = [](float fov) { return 1 / std::tan(fov * k_radiansPerDegree * 0.5f); };
    const float depth = farPlane - nearPlane;
    return {{zoom(fovX), 0,          0,                             0,
             0,          zoom(fovY), 0,                             0,
             0,          0,          farPlane / depth,              1,
             0,          0,          -nearPlane * farPlane / depth, 0}};
}

FMatrix4 quaternionToMatrix(const FQuaternion& q)
{
    const auto [x, y, z, w] = q;
    return {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),     0,
             2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),     0,
             2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y), 0,
             0,                       0,                       0,                       1}};
}
// clang-format on

FMatrix4 invert(const FMatrix4& m)
{
    // The indices that are left when one is struck out.
    constexpr std::size_t k_others[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};

    FMatrix4 adjugate;
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column) {
            const auto minorRow = [&](std::size_t index) {
                const float* values = &m.m[k_others[row][index] * 4];
                return FVector3{values[k_others[column][0]], values[k_others[column][1]], values[k_others[column][2]]};
            };
            const float minorDeterminant = dot(minorRow(0), cross(minorRow(1), minorRow(2)));
            adjugate[column * 4 + row] = (row + column) % 2 ? -minorDeterminant : minorDeterminant;
        }
    }
    return scaleMatrix(adjugate,
                       1 / (m[0] * adjugate[0] + m[4] * adjugate[1] + m[8] * adjugate[2] + m[12] * adjugate[3]));
}

FMatrix4 scaleMatrix(FMatrix4 m, float s)
{
    for (float& element : m.m)
        element *= s;
    return m;
}
