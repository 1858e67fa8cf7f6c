#include "platform/SoundOutput.h"

#include "support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

TEST(SoundOutput, LeavesOutAStopOfTheGameAndKeepsWhatItsDeviceHasQueued)
{
    // Without a device, a minute in which the game was stopped counts for nothing, and the clock's pace goes on.
    ManualClock clock;
    SilentSoundOutput silent;
    ASSERT_TRUE(silent.open(clock));
    std::vector<std::int64_t> played;
    for (const int step : {100, 60'000, 100, 1000, 1001}) {
        clock.advance(step);
        played.push_back(silent.framesPlayed());
    }
    EXPECT_EQ(played, (std::vector<std::int64_t>{4410, 4410, 8820, 52920, 52920}));

    // The device's own thread stopped with the game, and takes its frames again as the game goes on: it has not
    // stopped, and loses none of what was queued on it.
    const TemporaryFolder folder;
    useFileDevice(folder.path("heard.raw"));
    const auto output = makeNativeSoundOutput();
    ASSERT_TRUE(output->open(clock));
    ASSERT_EQ(output->write(frames(SoundOutput::k_sampleRate / 2)), 0);
    std::this_thread::sleep_for(100ms);
    output->framesPlayed();
    clock.advance(60'000);
    output->framesPlayed();
    std::this_thread::sleep_for(700ms);
    output->close();
    std::error_code missing;
    const Bytes heard = readDiskFile(folder.path("heard.raw"), missing).value_or(Bytes());
    std::vector<std::int16_t> samples(heard.size() / 2);
    std::memcpy(samples.data(), heard.data(), samples.size() * 2);
    EXPECT_EQ(std::ranges::count(samples, k_level), SoundOutput::k_sampleRate / 2 * SoundOutput::k_channels);
}

/// A file device that writes into a pipe, which stops taking frames as a suspended sound server does once the pipe is
/// full, until the test reads from it.
class StallingDevice {
public:
    explicit StallingDevice(const TemporaryFolder& folder) : m_path(folder.path("heard.fifo"))
    {
        mkfifo(m_path.c_str(), 0600);
        m_reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK); // So that the device's own opening does not wait.
        useFileDevice(m_path);
    }
    ~StallingDevice()
    {
        m_draining = false;
        if (m_drain.joinable())
            m_drain.join();
        ::close(m_reader);
    }

    /// From now on, everything the device writes is read and kept.
    void resume()
    {
        m_drain = std::thread([this] {
            std::vector<std::int16_t> block(4096);
            while (m_draining) {
                const ssize_t count = ::read(m_reader, block.data(), block.size() * sizeof(std::int16_t));
                if (count > 0)
                    heard += std::ranges::count(std::span(block).first(count / 2), k_level);
                else
                    std::this_thread::sleep_for(1ms);
            }
        });
    }

    /// Samples at the level of the frames written that have come through since the device went on.
    std::atomic<std::int64_t> heard = 0;

private:
    std::string m_path;
    int m_reader = -1;
    std::atomic<bool> m_draining = true;
    std::thread m_drain;
};

TEST(SoundOutput, KeepsThePaceWhileItsDeviceTakesNothingAndPlaysOnWhenItTakesFramesAgain)
{
    const TemporaryFolder folder;
    StallingDevice device(folder);
    ManualClock clock;
    const auto output = makeNativeSoundOutput();
    ASSERT_TRUE(output->open(clock));

    // As the mixer does, each pass writes what has been played since the last.
    std::int64_t written = 0;
    std::vector<std::int64_t> played;
    const auto pass = [&] {
        clock.advance(50);
        const std::int64_t now = output->framesPlayed();
        played.push_back(now);
        output->write(frames(static_cast<int>(now + 6615 - written)));
        written = now + 6615;
        std::this_thread::sleep_for(10ms);
    };
    for (int passes = 0; passes < 120; ++passes)
        pass();
    // Once a pipe's worth has gone and the device has waited half a second, each 50 ms of the clock are 2205 frames.
    std::vector<std::int64_t> steps(played.size());
    std::adjacent_difference(played.begin(), played.end(), steps.begin());
    EXPECT_GE(std::ranges::count(std::span(steps).last(30), 2205), 29) << "The game waits on a device that has stopped";
    // A minute in which the game was stopped, meanwhile, counts for nothing.
    clock.advance(60'000);
    pass();
    EXPECT_EQ(played.back(), played[played.size() - 2]) << "A stop of the game was mixed at once";

    device.resume();
    for (int passes = 0; passes < 100 && device.heard == 0; ++passes)
        pass();
    output->close();
    EXPECT_TRUE(std::ranges::is_sorted(played)) << "The frames played went back";
    EXPECT_GT(device.heard, 0) << "Nothing was heard once the device took frames again";
}

TEST(SoundOutput, ClosesWhileItsDeviceTakesNothing)
{
    const TemporaryFolder folder;
    StallingDevice device(folder);
    const ManualClock clock;
    const auto output = makeNativeSoundOutput();
    ASSERT_TRUE(output->open(clock));
    output->write(frames(SoundOutput::k_sampleRate)); // More than the pipe holds.
    std::this_thread::sleep_for(500ms);

    std::atomic<bool> closed = false;
    std::thread closing([&] {
        output->close();
        closed = true;
    });
    for (int waits = 0; waits < 300 && !closed; ++waits)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(closed) << "The game hangs as it quits";
    device.resume(); // So that a close that hangs ends all the same.
    closing.join();
}

} // namespace
