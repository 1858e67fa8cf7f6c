#pragma once

#include "contentc/scene/Mesh.h"
#include "contentc/source/Node.h"

namespace contentc {

/// The options that every shape and group takes.
inline constexpr std::string_view k_shapeOptions = "at turn scale colour texture finish bone onto opening crease tile";

/// The faces of a shape's line, in its own space and without normals. docs/content.md lists the shapes.
Mesh makeShape(const Node& line, const Surface& surface, const Weights& weights);

/// `bone=Chest` or `bone=Hips:.3,Thigh:.7`.
Weights weightsOption(const Node& line, const Weights& fallback);

} // namespace contentc
