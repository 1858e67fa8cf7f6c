#pragma once

#include "framework/audio/FAudioBuffer.h"
#include "framework/audio/FMixContext.h"
#include "framework/audio/FSampleDecoder.h"
#include "framework/core/FListenerSet.h"

#include <array>
#include <optional>

class FAudioStream;
class FSample;
struct FVolumeControl;

/// One playing of a sample: its place in the sound, the resampler that brings it to the output's rate, and who
/// wants to hear of its progress.
///
/// Each output frame is interpolated between two source frames. The whole part of the phase counts the source
/// frames that have to be read before the next one can be worked out, so a stream may run dry at any frame and
/// go on later without a seam.
class FVoice {
public:
    static constexpr int k_ownPitch = 48;

    /// Without a buffer the voice has nothing to play, and ends at once.
    FVoice(const FSample& sample, const FSampleFormat& format, FHandle<const FAudioBuffer> whole);
    FVoice(const FSample& sample, const FSampleFormat& format, std::unique_ptr<FAudioStream> stream);
    ~FVoice();

    /// Gives the context a new voice of its own in place of any it had, made from a whole buffer or a stream.
    template <class Body>
    static FVoice& ensure(FMixContext& context, const FSample& sample, const FSampleFormat& format, Body body);

    void mix(FMixContext& context);

    /// In semitones, and in 128ths of one.
    int note = k_ownPitch;
    int fineTune = 0;

    FListenerSet<const FSample*> endListeners;
    /// Told the frames before and after each pass, and in how many milliseconds that pass is heard.
    FListenerSet<const FSample*, int, int, int> positionListeners;

private:
    static constexpr int k_phaseBits = 16;
    static constexpr int k_blockFrames = 512;

    /// Worked out again only when the pitch or the output's rate has changed.
    int phaseStep(int outputRate);
    /// These return false when the source has nothing more to give in this pass.
    bool resample(FAudioBuffer& output, FMixRange& range, FVolumeControl& control, int step);
    bool advanceSilently(FAudioBuffer& output, FMixRange& range, int step);
    /// Whether the sound has no frame left to be played, told in the pass that plays its last.
    bool hasEnded() const;
    int sourceFramesFor(int outputFrames, int step) const;
    /// Takes up so many source frames, and returns the output frames that they are good for.
    int consume(int sourceFrames, int mostOutputFrames, int step);

    /// Reads source frames, or skips them when `frames` is null. Returns how many there were.
    int read(FAudioFrame* frames, int count);
    bool nextBuffer();

    const FSample& m_sample;
    const int m_sampleRate;
    FHandle<const FAudioBuffer> m_buffer;
    std::unique_ptr<FAudioStream> m_stream;
    FPlayCursor m_cursor;
    bool m_exhausted = false;

    struct Pitch {
        int note;
        int fineTune;
        int outputRate;
        friend bool operator==(const Pitch&, const Pitch&) = default;
    };
    std::optional<Pitch> m_stepPitch;
    int m_step = 0;

    std::int64_t m_phase = std::int64_t{2} << k_phaseBits;
    std::array<FAudioFrame, 2> m_between{};
    // Kept from pass to pass, since clearing them on every block cost more than the mixing.
    std::array<FAudioFrame, k_blockFrames + 2> m_source;
    std::array<FAudioFrame, k_blockFrames> m_mixed;
};

template <class Body>
FVoice& FVoice::ensure(FMixContext& context, const FSample& sample, const FSampleFormat& format, Body body)
{
    context.voice = makeHandle<FVoice>(sample, format, std::move(body));
    return *context.voice;
}
