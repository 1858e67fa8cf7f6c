#pragma once

#include "contentc/scene/Mesh.h"
#include "contentc/source/Node.h"

namespace contentc {

/// The mesh that the shapes and groups under a line make. Lines whose keyword is in `others` (space-separated) are
/// passed over.
Mesh buildMesh(const Node& model, std::string_view others = {});

} // namespace contentc
