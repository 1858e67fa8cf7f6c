#pragma once

namespace contentc {

class Project;

/// The gallery's bonus videos, from `content/bonus`: for each a film and a sound track in both languages. A film is a
/// few still layers that are moved over each other, so that all of them are cheap to make.
void planBonusVideos(Project& project);

} // namespace contentc
