#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MemoryUse {
    std::int64_t current = 0;
    std::int64_t peak = 0;
};

/// The bytes that this process has in RAM.
MemoryUse residentMemory();

/// From now on the calling thread runs only when others have nothing to do.
void lowerThreadPriority();

/// Runs a program from the search path, without a shell, and returns what it wrote to its standard output.
/// Nothing when it cannot be started or does not succeed. Any thread may call.
std::optional<std::string> runProgram(std::vector<std::string> command);

} // namespace platform
