#pragma once

#include "contentc/source/Location.h"

namespace contentc {

/// Names the installed set of vector illustrations, for the keys of the jobs that use it.
std::string_view illustrationSet();

/// Replaces each `<illustration name="bread"/>` of a document by that drawing, 128 units square. Any thread may call.
std::string withIllustrations(std::string document, const Location& where);

} // namespace contentc
