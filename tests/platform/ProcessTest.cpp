#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

namespace {

constexpr std::size_t k_room = std::size_t{64} << 20;

// The resident size, not the mapped one: room that is only mapped does not count until it is written.
TEST(ResidentBytes, FollowsThePagesWrittenAndGivenBack)
{
    void* room = mmap(nullptr, k_room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(room, MAP_FAILED);
    const std::int64_t mapped = platform::residentBytes();
    EXPECT_GT(mapped, 0);

    std::memset(room, 1, k_room);
    const std::int64_t written = platform::residentBytes();
    EXPECT_GT(written - mapped, static_cast<std::int64_t>(k_room) * 9 / 10);
    // The other reading comes a moment later: a page or two may have come meanwhile, from the reading itself or a
    // sanitizer's own thread.
    EXPECT_NEAR(platform::residentMemory().current, written, static_cast<double>(k_room) / 64);

    munmap(room, k_room);
    EXPECT_LT(platform::residentBytes(), written - static_cast<std::int64_t>(k_room) * 9 / 10);
}

} // namespace
