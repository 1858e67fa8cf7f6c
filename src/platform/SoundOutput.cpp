#include "platform/SoundOutput.h"

#include <SDL.h>
#include <fmt/format.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

/// SDL closes a device by telling its thread to end and waiting for it. A device that takes nothing, as a sound
/// server's suspended output, keeps that thread waiting on the device without end, and the game with it as it quits.
/// A signal, whose handler does nothing, breaks that wait, and the thread then sees that it is to end.
void wakeDeviceThread(SDL_AudioDeviceID device)
{
    static const bool handled = [] {
        // Without restarting what it breaks: the thread may be waiting in a write as well as in a poll.
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        return sigaction(SIGRTMIN, &action, nullptr) == 0;
    }();
    if (!handled)
        return;
    // SDL names the thread of each device it plays on after the device.
    const std::string name = fmt::format("SDLAudioP{}", device);
    std::error_code failure;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", failure)) {
        std::string taskName;
        std::getline(std::ifstream(task.path() / "comm"), taskName);
        if (taskName == name)
            syscall(SYS_tgkill, getpid(), std::stoi(task.path().filename()), SIGRTMIN);
    }
}

void closeWithoutHanging(SDL_AudioDeviceID device)
{
    std::mutex lock;
    std::condition_variable changed;
    bool closed = false;
    std::thread waker([&] {
        std::unique_lock guard(lock);
        while (!changed.wait_for(guard, 250ms, [&] { return closed; }))
            wakeDeviceThread(device);
    });
    SDL_CloseAudioDevice(device);
    {
        const std::lock_guard guard(lock);
        closed = true;
    }
    changed.notify_one();
    waker.join();
}

/// Plays through SDL's queue. A device that goes away is looked for again every second, and meanwhile the frames leave
/// at the clock's pace, so that the game goes on as if it were heard. So they do while a device that is still there
/// takes nothing, as a sound server's suspended output does, until it takes frames again.
class SdlSoundOutput final : public SoundOutput {
public:
    ~SdlSoundOutput() override
    {
        closeDevice();
        if (m_initialized)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(const Clock& clock) override
    {
        m_clock = &clock;
        return openDevice();
    }

    void close() override
    {
        closeDevice();
        SDL_TLSCleanup(); // The thread is not one of SDL's, so nothing else frees what SDL keeps for it.
    }

    int write(std::span<const std::int16_t> samples) override
    {
        if (m_device && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED)
            loseDevice();
        if (!m_device && !findDeviceAgain())
            return 0;
        if (m_stalled)
            return 0;
        if (const int error = SDL_QueueAudio(m_device, samples.data(), static_cast<Uint32>(samples.size_bytes())))
            return error;
        if (!std::exchange(m_started, true))
            SDL_PauseAudioDevice(m_device, 0);
        m_written += std::ssize(samples) / k_channels;
        return 0;
    }

    std::int64_t framesPlayed() override
    {
        if (m_device)
            watchDevice();
        if (!m_device || m_stalled)
            return m_playedBefore + m_byClock.read(m_clock->now());
        return m_playedBefore + m_written - queuedFrames();
    }

private:
    /// What the device takes at a time. A busy machine can keep its sound thread waiting for tens of milliseconds,
    /// and a sound server plays silence when it runs dry, so the device is given more than that.
    static constexpr int k_deviceFrames = 2048;
    static constexpr int k_frameBytes = k_channels * sizeof(std::int16_t);
    static constexpr int k_retryMs = 1000;
    /// A device found again starts as far ahead as the mixer keeps the first one.
    static constexpr int k_leadFrames = k_sampleRate * 150 / 1000;
    /// A device that has taken nothing for this long, with frames waiting, has stopped. It takes a period at a time,
    /// and on a busy machine its thread may wait for a few of them.
    static constexpr int k_stallMs = 500;

    std::int64_t queuedFrames() const { return SDL_GetQueuedAudioSize(m_device) / k_frameBytes; }

    /// Tells when the device stops taking frames and when it takes them again. While it has stopped, only a lead of
    /// silence waits on it, and the frames leave at the clock's pace; what it takes of the lead shows it going again.
    void watchDevice()
    {
        const std::int64_t now = m_clock->now();
        // Not watched for so long, the game was not running, nor the device's thread with it: the device has its
        // wait again, rather than being taken for one that has stopped and losing what it has queued.
        if (millisecondsBetween(std::exchange(m_watchedAt, now), now) > k_stoppedGapMs)
            m_movedAt = now;
        const std::int64_t queued = queuedFrames();
        const std::int64_t taken = m_written - queued;
        if (taken != m_takenBefore || queued == 0) {
            m_takenBefore = taken;
            m_movedAt = now;
            if (std::exchange(m_stalled, false))
                m_playedBefore += m_byClock.read(now) - taken;
            return;
        }
        if (m_stalled || now - m_movedAt < k_stallMs)
            return;
        m_playedBefore += taken;
        m_byClock.start(now);
        m_stalled = true;
        SDL_ClearQueuedAudio(m_device);
        queueLead();
    }

    /// Queues silence as far ahead as the mixer keeps its frames.
    bool queueLead()
    {
        const std::vector<std::int16_t> lead(k_leadFrames * k_channels);
        m_written = k_leadFrames;
        m_takenBefore = 0;
        return SDL_QueueAudio(m_device, lead.data(), static_cast<Uint32>(lead.size() * sizeof(std::int16_t))) == 0;
    }

    bool openDevice()
    {
        m_initialized = m_initialized || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_initialized)
            return false;
        SDL_AudioSpec format{};
        format.freq = k_sampleRate;
        format.format = AUDIO_S16SYS;
        format.channels = k_channels;
        format.samples = k_deviceFrames;
        m_device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
        m_written = 0;
        m_takenBefore = 0;
        m_movedAt = m_watchedAt = m_clock->now();
        m_started = false;
        m_stalled = false;
        if (m_device)
            SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL); // The system may well refuse.
        return m_device != 0;
    }

    void closeDevice()
    {
        if (m_device)
            closeWithoutHanging(m_device);
        m_device = 0;
    }

    void loseDevice()
    {
        m_playedBefore = framesPlayed();
        m_byClock.start(m_clock->now());
        m_nextTryAt = m_clock->now() + k_retryMs;
        m_stalled = false;
        closeDevice();
    }

    bool findDeviceAgain()
    {
        const std::int64_t now = m_clock->now();
        if (now < m_nextTryAt)
            return false;
        m_nextTryAt = now + k_retryMs;
        const std::int64_t played = framesPlayed();
        // Only the device is opened again: starting SDL's sound anew can crash it on a sound server with no device.
        if (!openDevice())
            return false;
        if (!queueLead()) {
            closeDevice();
            return false;
        }
        m_playedBefore = played;
        return true;
    }

    const Clock* m_clock = nullptr;
    bool m_initialized = false;
    SDL_AudioDeviceID m_device = 0;
    bool m_started = false;
    bool m_stalled = false;
    /// Frames queued on the device now open, and those that had left before it was opened.
    std::int64_t m_written = 0;
    std::int64_t m_playedBefore = 0;
    /// The frames the device had taken when last seen taking one, and when that was.
    std::int64_t m_takenBefore = 0;
    std::int64_t m_movedAt = 0;
    std::int64_t m_watchedAt = 0;
    /// The frames that have left at the clock's pace since the device was lost, or stopped taking them.
    FramesByClock m_byClock;
    std::int64_t m_nextTryAt = 0;
};

} // namespace

std::unique_ptr<SoundOutput> makeNativeSoundOutput()
{
    return std::make_unique<SdlSoundOutput>();
}

} // namespace platform
