#pragma once

#include "contentc/scene/Mesh.h"
#include "contentc/source/Node.h"

#include <functional>

namespace contentc {

/// What the shapes are made with.

using Row = std::vector<Vertex>;

/// Joins two rows of equal length. Seen from outside, they run to the right and `upper` lies above `lower`.
void stitch(Patch& patch, const Row& upper, const Row& lower);

/// Calls `place(u, v)`, both from 0 to 1, for the corners of columns x rows cells; u runs to the right, v downwards.
Patch makeGrid(int columns, int rows, const Weights& weights, const std::function<FVector3(float u, float v)>& place);

/// The point at that angle of a unit circle, or of a rounded square as `square` goes from 0 towards 1.
FPointF roundel(float degrees, float square);

/// Fails unless the line has that many arguments, apart from flags, and no options but these and those of all shapes.
void expectShape(const Node& line, std::size_t least, std::size_t most, std::string_view keys);
/// A number of sides, rings or cuts.
int countOption(const Node& line, std::string_view key, int fallback);

/// The arguments of a shape that are pairs of numbers.
std::vector<FPointF> pairsOf(const Node& line);

Mesh makeTube(const Node& line, const Weights& weights);
Mesh makeRing(const Node& line, const Weights& weights);
Mesh makePrism(const Node& line, const Weights& weights);

} // namespace contentc
