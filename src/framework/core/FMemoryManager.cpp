#include "framework/core/FMemoryManager.h"

#include "platform/Process.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex videoMutex;
platform::MemoryUse video;

} // namespace

FMemoryManager::Figures FMemoryManager::figures()
{
    const platform::MemoryUse ram = platform::residentMemory();
    const std::lock_guard lock(videoMutex);
    return {ram.current, ram.peak, video.current, video.peak};
}

void FMemoryManager::countVideoMemory(std::int64_t bytes)
{
    const std::lock_guard lock(videoMutex);
    video.current += bytes;
    video.peak = std::max(video.peak, video.current);
}

std::unique_ptr<std::uint8_t[]> allocateMemory(std::size_t size)
{
    try {
        return std::make_unique_for_overwrite<std::uint8_t[]>(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
