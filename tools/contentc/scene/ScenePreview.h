#pragma once

#include "framework/media/image/Bitmap.h"

#include <string>

namespace contentc {

class Project;

struct ScenePreviewRequest {
    /// "cast", "portraits", "items", "poses", an item category, a kit ("female,peppy"), or the names of one or more
    /// stages, which are drawn over each other.
    std::vector<std::string> subject;
    /// Of a stage. Its first when empty.
    std::string camera;
    float frame = 0;
    /// Of the stage's picture, or of each one on a sheet. A fitting one when empty.
    FSize size;
    /// Turns the figures of a sheet, in degrees.
    float turn = 0;
};

/// A picture for the author to look at.
Bitmap previewScene(Project& project, const ScenePreviewRequest& request);

} // namespace contentc
