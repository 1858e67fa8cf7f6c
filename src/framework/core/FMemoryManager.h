#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/// The memory figures of the statistics overlay and the debug monitor. Any thread may use it.
namespace FMemoryManager {

struct Figures {
    std::int64_t ram = 0;
    std::int64_t ramPeak = 0;
    std::int64_t videoMemory = 0;
    std::int64_t videoMemoryPeak = 0;
};

Figures figures();
/// Counts a texture or buffer that the drawing device took (positive) or gave back (negative).
void countVideoMemory(std::int64_t bytes);

} // namespace FMemoryManager

/// A block that is not cleared, for buffers that are about to be filled. Null when the heap has no room.
std::unique_ptr<std::uint8_t[]> allocateMemory(std::size_t size);
