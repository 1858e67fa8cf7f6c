#pragma once

#include "contentc/banks/BankReader.h"
#include "framework/media/image/Bitmap.h"

namespace contentc {

struct PreviewRequest {
    /// Their widgets are built in this order, so the last lies on top.
    std::vector<int> banks;
    /// Other sources for the last bank than those of its folder.
    std::string folder;
    Language language = Language::k_english;
    PreviewOptions options;
    /// Which of the last bank's views to look from; -1 for the one it starts with.
    int view = -1;
    /// Shows the last bank's pictures and frames side by side instead of its widgets.
    bool sheet = false;
};

/// Compiles just these banks, loads them with the game's screen module and draws them with its renderer.
Bitmap previewBanks(Project& project, const PreviewRequest& request, const JobCache& cache,
                    const JobGraph::RunOptions& runOptions);

} // namespace contentc
