#pragma once

#include "framework/audio/FMixRange.h"
#include "framework/audio/FPlayCursor.h"

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

/// A block of mono or stereo frames: a decoded sound, a piece of a stream, a group's scratch space or the output.
/// Its operations work on runs of frames, so the format is looked at once a run.
///
/// A buffer can be marked silent, which is the cheap form of zeros: its memory is cleared only when sound is next
/// written to it.
class FAudioBuffer {
public:
    /// Interleaved. Eight- and 16-bit samples are clipped when written, and so is mono; 32-bit stereo is not.
    using Samples = std::variant<std::vector<std::int8_t>, std::vector<std::int16_t>, std::vector<std::int32_t>>;

    /// `firstFrame` is the place of the buffer in the whole sound.
    FAudioBuffer(Samples samples, int channels, int sampleRate, int firstFrame = 0);
    /// A silent 32-bit buffer of the same size.
    static FAudioBuffer makeScratch(const FAudioBuffer& model);

    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    int frames() const { return m_frames; }
    int firstFrame() const { return m_firstFrame; }
    bool isSilent() const { return m_silent; }
    /// Meaningless while the buffer is silent.
    const Samples& samples() const { return m_samples; }

    /// The frame at an index of the buffer, on the 16-bit scale.
    FAudioFrame fetchFrame(int index) const;
    /// Reads frames at the cursor's gains and moves it on. Returns how many there were before it left the buffer.
    int sampleFrames(FPlayCursor& cursor, std::span<FAudioFrame> frames) const;
    int skipFrames(FPlayCursor& cursor, int count) const;

    /// These write at the range's next frame and count what they write as done.
    void storeFrames(FMixRange& range, std::span<const FAudioFrame> frames);
    /// Silence, for at most so many frames; returns how many.
    int writeDelay(FMixRange& range, int frames);
    void finishSilent(FMixRange& range) { writeDelay(range, range.remaining()); }

    void zeroRange(const FMixRange& range);
    /// Replaces the range by the source from the cursor's position on, scaled by the cursor's level and pans.
    void mixFirst(const FMixRange& range, const FAudioBuffer& source, const FPlayCursor& cursor);
    /// Adds the same to the range.
    void mixAdd(const FMixRange& range, const FAudioBuffer& source, const FPlayCursor& cursor);

    void markSilent() { markSilent(m_frames); }
    /// Marks only the first frames silent: nothing past them is used until the buffer is marked again, so waking
    /// need not clear them.
    void markSilent(int frames);
    /// Turns marked silence into real zeros.
    void wake();

private:
    template <bool Add>
    void mixKernel(const FMixRange& range, const FAudioBuffer& source, const FPlayCursor& cursor);
    /// Wakes the buffer, but leaves alone what is about to be written.
    void wakeAround(const FMixRange& written);
    void zero(int start, int count);

    Samples m_samples;
    int m_channels;
    int m_sampleRate;
    int m_frames;
    int m_firstFrame;
    bool m_silent = false;
    int m_silentFrames = 0; ///< What a wake clears.
};
