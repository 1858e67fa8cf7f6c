#pragma once

#include <span>
#include <string_view>

namespace contentc {

class Project;

/// What turns one kind of source into jobs.
struct Compiler {
    std::string_view name;
    void (*plan)(Project&);
};

std::span<const Compiler> compilers();

} // namespace contentc
