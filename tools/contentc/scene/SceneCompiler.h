#pragma once

namespace contentc {

class Project;

/// The recipe of every job that makes models, clips, stages or pictures of them.
inline constexpr const char* k_sceneRecipe = "scene 3";

/// Compiles `content/avatars` and `content/stages`.
void planScenes(Project& project);

} // namespace contentc
