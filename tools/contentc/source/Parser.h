#pragma once

#include "contentc/source/Node.h"

namespace contentc {

/// Cuts a source text into nodes, as they are written: nothing is expanded yet. A line goes on in the next one after
/// a final backslash, and while a quotation, a parenthesis or a markup tag is open.
Nodes parse(std::string_view text, std::string fileName);

/// The index of the parenthesis that closes the one at `open`, or npos.
std::size_t closingParenthesis(std::string_view text, std::size_t open);

bool isNameStart(char character);
bool isNameCharacter(char character);

} // namespace contentc
