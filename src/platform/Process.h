#pragma once

#include <cstdint>

namespace platform {

struct MemoryUse {
    std::int64_t current = 0;
    std::int64_t peak = 0;
};

/// The bytes that this process has in RAM.
MemoryUse residentMemory();

/// From now on the calling thread runs only when others have nothing to do.
void lowerThreadPriority();

} // namespace platform
