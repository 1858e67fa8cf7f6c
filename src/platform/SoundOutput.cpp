#include "platform/SoundOutput.h"

#include <SDL.h>

namespace platform {
namespace {

class SdlSoundOutput final : public SoundOutput {
public:
    ~SdlSoundOutput() override
    {
        if (m_initialized)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(const Clock&) override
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
        if (m_device)
            SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL); // The system may well refuse.
        return m_device != 0;
    }

    void close() override
    {
        if (m_device)
            SDL_CloseAudioDevice(m_device);
        m_device = 0;
        SDL_TLSCleanup(); // The thread is not one of SDL's, so nothing else frees what SDL keeps for it.
    }

    int write(std::span<const std::int16_t> samples) override
    {
        if (const int error = SDL_QueueAudio(m_device, samples.data(), static_cast<Uint32>(samples.size_bytes())))
            return error;
        if (m_written == 0)
            SDL_PauseAudioDevice(m_device, 0);
        m_written += std::ssize(samples) / k_channels;
        return 0;
    }

    std::int64_t framesPlayed() const override { return m_written - SDL_GetQueuedAudioSize(m_device) / k_frameBytes; }

private:
    /// What the device takes at a time. A busy machine can keep its sound thread waiting for tens of milliseconds,
    /// and a sound server plays silence when it runs dry, so the device is given more than that.
    static constexpr int k_deviceFrames = 2048;
    static constexpr int k_frameBytes = k_channels * sizeof(std::int16_t);

    bool m_initialized = false;
    SDL_AudioDeviceID m_device = 0;
    std::int64_t m_written = 0;
};

} // namespace

std::unique_ptr<SoundOutput> makeNativeSoundOutput()
{
    return std::make_unique<SdlSoundOutput>();
}

} // namespace platform
