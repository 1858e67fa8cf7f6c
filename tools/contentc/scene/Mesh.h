#pragma once

#include "contentc/source/Location.h"
#include "framework/core/FMath.h"
#include "platform/Geometry.h"

#include <map>
#include <vector>

namespace contentc {

/// The shares that bones, by name, have in a vertex.
using Weights = std::map<std::string, float>;

struct Vertex {
    FVector3 position;
    FVector3 normal;
    FPointF coordinates;
    Weights weights;
};

/// What a face looks like.
struct Surface {
    /// All but the first two are painted into a sphere map, which gives them highlights that follow the view.
    enum Finish { k_matte, k_glow, k_satin, k_gloss, k_metal };

    /// "#rrggbb", "#rrggbbaa", or a name that a palette will resolve.
    std::string color;
    std::string texture;
    Finish finish = k_matte;
    bool additive = false;
    Location where;
};

/// Triangles that share a surface. Three vertices in a row make one, counter-clockwise when seen from outside.
struct Patch {
    Surface surface;
    std::vector<Vertex> vertices;
};

using Mesh = std::vector<Patch>;

} // namespace contentc
