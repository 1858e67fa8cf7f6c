#pragma once

#include "contentc/source/Localized.h"
#include "contentc/source/Node.h"

namespace contentc {

/// The text of a line in both languages: from its quoted arguments, English first, or from the lines `en` and `fr`
/// under it. One argument will do when it has no letter or marks its languages with [[ | ]]. French punctuation and the
/// groups of a figure get spaces that do not break. Fails on a missing translation, placeholders that differ and
/// letters that fonts lack.
Localized readWording(const Node& line, std::span<const std::string> arguments);

/// What a voice says for the line: the `say=` of its `en` and `fr`, or else the text, which then has no placeholder.
/// Fails as `checkForGaps` does.
Localized spokenWording(const Node& line, std::span<const std::string> arguments);

/// Fails on the gap that a text left empty leaves in a text that a template makes of several: " loaf" or
/// "Hearthwick loaf: .". Nothing else puts a space at either end, two together, or one before a full stop or a comma
/// (but an ellipsis may follow one).
void checkForGaps(const Node& line, const Localized& text);

bool hasPlaceholder(const Localized& text);

} // namespace contentc
