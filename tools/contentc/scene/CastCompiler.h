#pragma once

#include "contentc/source/Node.h"
#include "game/model/players/CastFiles.h"

namespace contentc {

class Project;

/// The computer characters, preset looks and unlock table that these lines give. Fails when a preset wears an item
/// that a new player does not have, or when an item is given twice.
CastFiles readCast(const Nodes& lines);

/// Compiles `content/cast`.
void planCast(Project& project);

} // namespace contentc
