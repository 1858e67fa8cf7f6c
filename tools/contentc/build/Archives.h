#pragma once

#include "contentc/build/JobGraph.h"

namespace contentc {

/// Runs the jobs and writes the game's three archives into a folder. Does nothing, and says false, when the archives
/// there came from the very same jobs.
bool buildArchives(const JobGraph& jobs, const JobCache& cache, const JobGraph::RunOptions& options,
                   const std::string& folder);

std::string archiveFileName(Archive archive);

} // namespace contentc
