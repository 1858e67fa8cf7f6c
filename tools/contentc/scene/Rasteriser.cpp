#include "contentc/scene/Rasteriser.h"

#include "contentc/scene/Space.h"

namespace contentc {
namespace {

constexpr int k_samplesAcross = 3;
constexpr float k_nearPlane = 1;

using Corner = Rasteriser::Corner;

Corner blend(const Corner& a, const Corner& b, float t)
{
    return {lerp(a.position, b.position, t), a.coordinates + (b.coordinates - a.coordinates) * t,
            lerp(a.color, b.color, t), std::lerp(a.alpha, b.alpha, t)};
}

/// Colour and alpha between the four nearest texels.
std::pair<FVector3, float> lookUp(const Bitmap& texture, FPointF at)
{
    const float x = (at.x - std::floor(at.x) + 1) * texture.size.width - .5f;
    const float y = (at.y - std::floor(at.y) + 1) * texture.size.height - .5f;
    FVector3 color;
    float alpha = 0;
    for (const FPoint step : {FPoint{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        const FPoint texel = FPoint{static_cast<int>(x), static_cast<int>(y)} + step;
        const float share = (1 - std::abs(x - texel.x)) * (1 - std::abs(y - texel.y));
        const FColor found = texture.at(texel.x % texture.size.width, texel.y % texture.size.height);
        color += toVector(found) * share;
        alpha += found.a / 255.f * share;
    }
    return {color, alpha};
}

/// Twice the area; positive when the three are seen counter-clockwise. In double precision, so that two triangles agree
/// on the side of their common edge that a sample is on.
double areaOf(FPointF a, FPointF b, FPointF c)
{
    return (double{b.y} - a.y) * (double{c.x} - a.x) - (double{b.x} - a.x) * (double{c.y} - a.y);
}

} // namespace

Rasteriser::Rasteriser(FSize size, float fieldOfView)
    : m_size{size.width * k_samplesAcross, size.height * k_samplesAcross},
      m_focalLength(m_size.height / (2 * std::tan(fieldOfView / 2 * k_radiansPerDegree))),
      m_samples(static_cast<std::size_t>(m_size.width) * m_size.height)
{
}

void Rasteriser::draw(const Triangle& triangle, const Bitmap& texture, bool additive)
{
    std::array<Corner, 4> kept;
    std::size_t count = 0;
    for (std::size_t i = 0; i < triangle.size(); ++i) {
        const Corner &a = triangle[i], &b = triangle[(i + 1) % triangle.size()];
        if (a.position.z >= k_nearPlane)
            kept[count++] = a;
        if ((a.position.z >= k_nearPlane) != (b.position.z >= k_nearPlane))
            kept[count++] = blend(a, b, (k_nearPlane - a.position.z) / (b.position.z - a.position.z));
    }
    for (std::size_t i = 2; i < count; ++i)
        fill({kept[0], kept[i - 1], kept[i]}, texture, additive);
}

void Rasteriser::fill(const Triangle& triangle, const Bitmap& texture, bool additive)
{
    std::array<FPointF, 3> points;
    std::ranges::transform(triangle, points.begin(), [this](const Corner& corner) {
        const FVector3 p = corner.position * (m_focalLength / corner.position.z);
        return FPointF{m_size.width / 2.f + p.x, m_size.height / 2.f - p.y};
    });
    const double area = areaOf(points[0], points[1], points[2]);
    if (area <= 0)
        return;

    const auto within = [](float value, int limit) { return static_cast<int>(std::clamp<float>(value, 0, limit - 1)); };
    const auto [left, right] = std::minmax({points[0].x, points[1].x, points[2].x});
    const auto [top, bottom] = std::minmax({points[0].y, points[1].y, points[2].y});
    for (int y = within(top, m_size.height); y <= within(bottom, m_size.height); ++y) {
        for (int x = within(left, m_size.width); x <= within(right, m_size.width); ++x) {
            // Slightly off the sample's middle, which the edges of tidy shapes would run right through.
            const FPointF at{x + .503f, y + .511f};
            std::array<float, 3> shares;
            for (std::size_t i = 0; i < shares.size(); ++i)
                shares[i] = static_cast<float>(areaOf(points[(i + 1) % 3], points[(i + 2) % 3], at) / area) /
                            triangle[i].position.z;
            const float nearness = shares[0] + shares[1] + shares[2];
            Sample& sample = m_samples[static_cast<std::size_t>(y) * m_size.width + x];
            if (std::ranges::min(shares) < 0 || nearness < sample.nearness)
                continue;

            const float towardsSecond = shares[1] > 0 ? shares[1] / (shares[0] + shares[1]) : 0;
            const Corner here =
                blend(blend(triangle[0], triangle[1], towardsSecond), triangle[2], shares[2] / nearness);
            const auto [color, opacity] = lookUp(texture, here.coordinates);
            const float alpha = opacity * here.alpha;
            const float cover = additive ? 0 : alpha;
            sample = {sample.color * (1 - cover) + multiply(color, here.color) * alpha,
                      std::lerp(sample.alpha, 1.f, cover), nearness};
        }
    }
}

Bitmap Rasteriser::picture() const
{
    Bitmap result({m_size.width / k_samplesAcross, m_size.height / k_samplesAcross});
    for (int y = 0; y < result.size.height; ++y) {
        for (int x = 0; x < result.size.width; ++x) {
            Sample sum;
            for (int i = 0; i < k_samplesAcross * k_samplesAcross; ++i) {
                const Sample& sample = m_samples[(y * k_samplesAcross + i / k_samplesAcross) * m_size.width +
                                                 x * k_samplesAcross + i % k_samplesAcross];
                sum.color += sample.color;
                sum.alpha += sample.alpha;
            }
            if (sum.alpha > 0)
                result.at(x, y) =
                    toColor(divide(sum.color, sum.alpha), sum.alpha / (k_samplesAcross * k_samplesAcross));
        }
    }
    return result;
}

} // namespace contentc
