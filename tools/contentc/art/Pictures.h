#pragma once

#include "contentc/build/JobGraph.h"
#include "contentc/source/Localized.h"
#include "framework/media/image/Bitmap.h"

namespace contentc {

/// The jobs that turn SVG documents into the game's files. The first file of each job's output is the one to name in
/// a bank; where the languages differ, the archive of each gets a file of that name. Names are made from the content,
/// so a picture that many banks draw is made and stored once.

struct PictureRecipe {
    Localized document;
    /// The part of the drawing that the document shows.
    FRect area;
    /// Keeps only the part with something on it; `pictureArea` then tells which that is.
    bool cropToInk = false;
    Location where;
    /// Pixels of the picture to one of the drawing, each way.
    int detail = 1;
};

/// A trimmed PNG, or a JPEG when the picture is large and opaque. Fails when it comes out empty.
JobId planPicture(JobGraph& jobs, PictureRecipe recipe);
FRect pictureArea(const Output& picture);

struct VideoRecipe {
    enum Format { k_gwvideo, k_theora };

    Format format = k_gwvideo;
    std::vector<Localized> frames;
    FSize size;
    int framesPerSecond = 25;
    Location where;
};

/// Fails when every frame comes out empty.
JobId planVideo(JobGraph& jobs, VideoRecipe recipe);

/// Gives clear pixels the colour of their visible neighbours, so that a scaled picture has no dark fringe.
Bitmap withBledEdges(Bitmap picture);

/// "folder/" and twelve digits that stand for these inputs.
std::string nameByContent(std::string_view folder, const std::vector<std::string>& inputs);

} // namespace contentc
