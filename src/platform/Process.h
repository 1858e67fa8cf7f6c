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

/// The bytes that this process has in RAM, now and at its most.
MemoryUse residentMemory();

/// The bytes that this process has in RAM now, as `residentMemory().current`, for a caller that asks every frame.
std::int64_t residentBytes();

/// From now on all threads allocate from one heap. A coming screen's pictures are decoded on several threads, and with
/// a heap each, every one of them kept room for the largest share of pictures that it had ever decoded. Blocks of 1 MiB
/// and more, the larger pictures' pixels and textures, are mapped apart and given back to the system when freed.
void shareOneHeap();

/// Gives the system back the pages of the heap that hold nothing, wherever they lie in it.
void returnFreeHeap();

/// From now on the calling thread runs only when others have nothing to do.
void lowerThreadPriority();

/// Runs a program from the search path, without a shell, and returns what it wrote to its standard output.
/// Nothing when it cannot be started or does not succeed. Any thread may call.
std::optional<std::string> runProgram(std::vector<std::string> command);

} // namespace platform
