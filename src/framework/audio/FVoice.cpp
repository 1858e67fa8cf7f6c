#include "framework/audio/FVoice.h"

#include "framework/audio/FAudioStream.h"
#include "framework/audio/FMixContext.h"
#include "framework/audio/FVolumeControl.h"

#include <cmath>

FVoice::FVoice(const FSample& sample, const FSampleFormat& format, FHandle<const FAudioBuffer> whole)
    : m_sample(sample), m_sampleRate(format.sampleRate), m_buffer(std::move(whole))
{
    if (m_buffer && format.loop && format.loop->start < m_buffer->frames()) {
        m_cursor.loopMode = FPlayCursor::LoopMode::k_forward;
        m_cursor.loopStart = format.loop->start;
        m_cursor.loopEnd = format.loop->end(m_buffer->frames()) - 1;
    }
}

FVoice::FVoice(const FSample& sample, const FSampleFormat& format, std::unique_ptr<FAudioStream> stream)
    : m_sample(sample), m_sampleRate(format.sampleRate), m_stream(std::move(stream))
{
}

FVoice::~FVoice() = default;

void FVoice::mix(FMixContext& context)
{
    FAudioBuffer& output = context.find(&FMixContext::output);
    FMixRange& range = context.find(&FMixContext::range);
    FVolumeControl& control = context.find(&FMixContext::volumeControl);
    m_cursor.setVolume(context.inheritedVolume());
    const int step = phaseStep(output.sampleRate());
    const int before = m_cursor.position;

    bool flowing = true;
    while (flowing && range.remaining() > 0)
        flowing = m_cursor.isSilent() ? advanceSilently(output, range, step) : resample(output, range, control, step);
    output.finishSilent(range);

    if (!positionListeners.empty()) {
        const FAudioClock& clock = context.find(&FMixContext::clock);
        const int time = clock.timeOfFrame(clock.count + range.start);
        positionListeners.notifyListeners(&m_sample, before, m_cursor.position, time);
    }
    if (hasEnded())
        endListeners.notifyListeners(&m_sample);
}

int FVoice::phaseStep(int outputRate)
{
    const Pitch pitchNow{note, fineTune, outputRate};
    if (m_stepPitch == pitchNow)
        return m_step;
    m_stepPitch = pitchNow;
    const float pitch = std::exp2((static_cast<float>(fineTune) / 128 + static_cast<float>(note - k_ownPitch)) / 12);
    const float ratio = pitch * static_cast<float>(m_sampleRate) / static_cast<float>(outputRate);
    m_step = std::max(1, static_cast<int>(ratio * (1 << k_phaseBits)));
    return m_step;
}

bool FVoice::resample(FAudioBuffer& output, FMixRange& range, FVolumeControl& control, int step)
{
    std::array<FAudioFrame, k_blockFrames + 2>& source = m_source;
    std::array<FAudioFrame, k_blockFrames>& mixed = m_mixed;
    std::ranges::copy(m_between, source.begin());
    const int wanted = std::min(range.remaining(), k_blockFrames);
    const int fresh = read(&source[2], std::min(sourceFramesFor(wanted, step), k_blockFrames));
    m_between = {source[fresh], source[fresh + 1]};

    std::int64_t phase = m_phase;
    const int count = consume(fresh, wanted, step);
    for (int i = 0; i < count; ++i, phase += step) {
        const FAudioFrame earlier = source[phase >> k_phaseBits];
        const FAudioFrame later = source[(phase >> k_phaseBits) + 1];
        const std::int64_t weight = phase & 0xFFFF;
        // later * weight + earlier * (0xFFFF - weight), with one product a channel.
        const auto between = [weight](std::int64_t from, std::int64_t to) {
            return static_cast<int>((from * 0xFFFF + (to - from) * weight) >> k_phaseBits);
        };
        mixed[i] = {between(earlier.left, later.left), between(earlier.right, later.right)};
    }
    if (count > 0) {
        const std::span frames(mixed.data(), count);
        control.applyRamp(frames);
        output.storeFrames(range, frames);
    }
    return count > 0 || fresh > 0;
}

bool FVoice::advanceSilently(FAudioBuffer& output, FMixRange& range, int step)
{
    m_between = {};
    const int fresh = read(nullptr, sourceFramesFor(range.remaining(), step));
    const int count = consume(fresh, range.remaining(), step);
    output.writeDelay(range, count);
    return count > 0 || fresh > 0;
}

bool FVoice::hasEnded() const
{
    // Between passes the last two frames read are kept, and a dry source gives one silent frame after its
    // last; a phase that has passed all but the last of them leaves nothing more to be played.
    int kept = 2;
    if (!m_exhausted) {
        FPlayCursor ahead = m_cursor;
        if (m_stream || !m_buffer || m_buffer->skipFrames(ahead, 1) > 0)
            return false;
        kept = 3;
    }
    return m_phase >= (std::int64_t{kept - 1} << k_phaseBits);
}

int FVoice::sourceFramesFor(int outputFrames, int step) const
{
    return static_cast<int>((m_phase + std::int64_t{step} * (outputFrames - 1)) >> k_phaseBits);
}

int FVoice::consume(int sourceFrames, int mostOutputFrames, int step)
{
    const std::int64_t room = (std::int64_t{sourceFrames + 1} << k_phaseBits) - m_phase;
    const std::int64_t count = std::clamp<std::int64_t>((room + step - 1) / step, 0, mostOutputFrames);
    m_phase += count * step - (std::int64_t{sourceFrames} << k_phaseBits);
    return static_cast<int>(count);
}

int FVoice::read(FAudioFrame* frames, int count)
{
    int done = 0;
    while (done < count && !m_exhausted) {
        if (m_buffer) {
            done += frames ? m_buffer->sampleFrames(m_cursor, {frames + done, frames + count})
                           : m_buffer->skipFrames(m_cursor, count - done);
        }
        if (done == count || nextBuffer())
            continue;
        if (m_exhausted) {
            // The sound's last frame needs one after it to be interpolated towards.
            if (frames)
                frames[done] = {};
            ++done;
        }
        break;
    }
    return done;
}

bool FVoice::nextBuffer()
{
    const FAudioStream::Chunk chunk = m_stream ? m_stream->currentBuffer() : FAudioStream::Chunk{.ended = true};
    m_exhausted = chunk.ended;
    if (!chunk.buffer)
        return false;
    m_buffer = chunk.buffer;
    m_cursor.position = m_buffer->firstFrame();
    return true;
}
