#include "platform/SoundOutput.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr std::int16_t k_level = 1000;

std::vector<std::int16_t> frames(int count, std::int16_t value = k_level)
{
    return std::vector<std::int16_t>(static_cast<std::size_t>(count) * SoundOutput::k_channels, value);
}

/// SDL's file device writes what it is given at the pace of a real one, a period at a time.
void useFileDevice(const std::string& path)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

TEST(SoundOutput, GivesTheDeviceEnoughAtATimeToRideOutABusyMachine)
{
    const TemporaryFolder folder;
    useFileDevice(folder.path("heard.raw"));
    const ManualClock clock;
    const auto output = makeNativeSoundOutput();
    ASSERT_TRUE(output->open(clock));
    ASSERT_EQ(output->write(frames(SoundOutput::k_sampleRate)), 0);

    // The device takes a period from the queue at once, and the next only once that has been played.
    std::int64_t firstPeriod = 0;
    for (int polls = 0; firstPeriod == 0 && polls < 2000; ++polls) {
        std::this_thread::sleep_for(1ms);
        firstPeriod = output->framesPlayed();
    }
    output->close();
    EXPECT_GE(firstPeriod, SoundOutput::k_sampleRate * 40 / 1000) << "A sound server runs dry when it is kept waiting";
}

} // namespace
