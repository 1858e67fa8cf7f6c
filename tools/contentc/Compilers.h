#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace contentc {

class CommandLine;
class Project;

/// What turns one kind of source into jobs.
struct Compiler {
    std::string_view name;
    void (*plan)(Project&);
};

std::span<const Compiler> compilers();

/// Those that --only names, else all. Fails on a name that is none of theirs, and on --only without --out: the game
/// would take those archives for the whole of its content.
std::vector<Compiler> chosenCompilers(const CommandLine& commandLine);

} // namespace contentc
