#pragma once

#include "contentc/build/JobGraph.h"
#include "contentc/source/Node.h"
#include "framework/media/FFont.h"

namespace contentc {

/// The letters that a font holds unless it says otherwise, and that any text may use.
bool isGameLetter(wchar_t letter);

/// The job that makes the atlas of a `typeface` line at one size. The first file of its output is the font.
JobId planFont(JobGraph& jobs, const Node& typeface, double size, const Location& where);

/// From the output of that job: enough to measure texts with.
FFontMetrics fontMetrics(const Output& font);

} // namespace contentc
