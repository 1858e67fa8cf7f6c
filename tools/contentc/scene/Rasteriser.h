#pragma once

#include "framework/core/FMath.h"
#include "framework/media/image/Bitmap.h"

namespace contentc {

/// Draws textured triangles into a picture, with a depth buffer and smooth edges, without a graphics device.
class Rasteriser final {
public:
    /// In the camera's space.
    struct Corner {
        FVector3 position;
        FPointF coordinates;
        FVector3 color{1, 1, 1};
        float alpha = 1;
    };
    using Triangle = std::array<Corner, 3>;

    /// The field of view is vertical, in degrees.
    Rasteriser(FSize size, float fieldOfView);

    /// Only a triangle that is seen counter-clockwise is drawn. The texture repeats.
    void draw(const Triangle& triangle, const Bitmap& texture, bool additive);
    /// Clear where nothing was drawn.
    Bitmap picture() const;

private:
    /// The colour is multiplied by the alpha.
    struct Sample {
        FVector3 color;
        float alpha = 0;
        float nearness = 0;
    };

    void fill(const Triangle& triangle, const Bitmap& texture, bool additive);

    FSize m_size; ///< In samples.
    float m_focalLength;
    std::vector<Sample> m_samples;
};

} // namespace contentc
