#include "platform/SoundOutput.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <numeric>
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

TEST(SoundOutput, FindsItsDeviceAgainAfterLosingItAndKeepsThePaceMeanwhile)
{
    const TemporaryFolder folder;
    useFileDevice("/dev/full"); // Its first write fails, and SDL takes the device to be gone.
    ManualClock clock;
    const auto output = makeNativeSoundOutput();
    ASSERT_TRUE(output->open(clock));
    output->write(frames(4410));
    std::this_thread::sleep_for(300ms);

    useFileDevice(folder.path("heard.raw"));
    std::vector<std::int64_t> played;
    for (int passes = 0; passes < 60 && played.size() < 30; ++passes) {
        clock.advance(100);
        output->write(frames(4410));
        played.push_back(output->framesPlayed());
        std::this_thread::sleep_for(20ms);
    }
    output->close();

    EXPECT_TRUE(std::ranges::is_sorted(played)) << "The frames played went back";
    // Until it is looked for again, a second after it went, each 100 ms of the clock are 4410 frames.
    std::vector<std::int64_t> steps(played.size());
    std::adjacent_difference(played.begin(), played.end(), steps.begin());
    EXPECT_GE(std::ranges::count(steps, 4410), 5);
    std::error_code missing;
    const Bytes heard = readDiskFile(folder.path("heard.raw"), missing).value_or(Bytes());
    std::vector<std::int16_t> samples(heard.size() / 2);
    std::memcpy(samples.data(), heard.data(), samples.size() * 2);
    EXPECT_TRUE(std::ranges::count(samples, k_level) > 0) << "Nothing reached the device that came back";
}

} // namespace
