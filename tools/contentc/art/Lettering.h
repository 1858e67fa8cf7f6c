#pragma once

#include "contentc/source/Location.h"
#include "framework/core/FMessageTable.h"

#include <string>

namespace contentc {

/// Fails on lettering of a drawing in that language that writes an amount as the language does not write money, or
/// that is wider than the room its `words` line gives it.
void checkLettering(const std::string& document, Language language, const Location& where);

} // namespace contentc
