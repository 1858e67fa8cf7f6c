#pragma once

#include "contentc/scene/Rig.h"
#include "framework/scene/formats/AnimationFile.h"

namespace contentc {

/// Named poses.
using PoseBook = std::map<std::string, Pose>;

/// The poses that a line names from that argument on, one over the other, and over them its options.
Pose readPose(const Node& line, std::size_t firstArgument, const Rig& rig, const PoseBook& book);

/// Acts out `clip NAME FRAMES`. Every clip ends as it began, so any of them can loop.
SkinAnimationFile bakeClip(const Node& clip, const Rig& rig, const PoseBook& book);

} // namespace contentc
