#pragma once

namespace contentc {

class Project;

/// `content/products`: the catalogue with its pictures, speech and films, and the product scripts.
void planProducts(Project& project);

} // namespace contentc
