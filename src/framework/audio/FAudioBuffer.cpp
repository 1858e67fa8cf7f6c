#include "framework/audio/FAudioBuffer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <type_traits>

namespace {

constexpr int k_gainBits = 12;

/// Frames in one of the six formats.
template <class Sample, int Channels>
struct FrameAccess {
    static constexpr bool k_eightBit = sizeof(Sample) == 1;
    /// From the 16-bit scale down to this one.
    static constexpr int k_shift = k_eightBit ? 8 : 0;

    Sample* data;

    FAudioFrame fetch(int index) const
    {
        return {expand(data[index * Channels]), expand(data[index * Channels + Channels - 1])};
    }

    /// The values are on this format's scale.
    void put(int index, int left, int right) const
    {
        if constexpr (Channels == 1) {
            data[index] = clip((left >> 1) + (right >> 1));
        } else {
            data[2 * index] = clip(left);
            data[2 * index + 1] = clip(right);
        }
    }

    void add(int index, int left, int right) const
    {
        put(index, left + data[index * Channels], right + data[index * Channels + Channels - 1]);
    }

    /// Repeating the byte of an eight-bit sample lets it reach full scale.
    static int expand(Sample sample) { return k_eightBit ? sample * 256 | (sample & 0xFF) : sample; }

    /// The most bits that a value's magnitude takes up: the 16-bit scale needs 15.
    static constexpr int k_valueBits = sizeof(Sample) < 4 ? 15 : 31;

    /// The same for so many frames from an index on. A 32-bit buffer is looked through.
    int valueBits(int index, int frames) const
    {
        if constexpr (sizeof(Sample) < 4) {
            return k_valueBits;
        } else {
            unsigned bits = 0;
            for (int i = index * Channels; i < (index + frames) * Channels; ++i)
                bits |= static_cast<unsigned>(data[i] ^ (data[i] >> 31));
            return std::bit_width(bits);
        }
    }

    static auto clip(int value)
    {
        constexpr int limit = k_eightBit ? 127 : 32767;
        constexpr bool accumulator = sizeof(Sample) == 4 && Channels == 2;
        return static_cast<std::remove_const_t<Sample>>(accumulator ? value : std::clamp(value, -limit, limit));
    }
};

template <class Samples, class Function>
void withFrames(Samples& samples, int channels, Function function)
{
    std::visit(
        [&](auto& vector) {
            using Sample = std::remove_pointer_t<decltype(vector.data())>;
            if (channels == 1)
                function(FrameAccess<Sample, 1>{vector.data()});
            else
                function(FrameAccess<Sample, 2>{vector.data()});
        },
        samples);
}

int scale(int value, int gain, int shift = 0)
{
    return static_cast<int>(std::int64_t{value} * gain >> (k_gainBits + shift));
}

/// Calls the function with the cheapest scaling that is exact for these gains, on values of so many bits.
template <class Function>
void withScaling(int valueBits, int shift, int leftGain, int rightGain, Function function)
{
    const auto gainBits = [](int gain) {
        return std::bit_width(static_cast<std::uint64_t>(std::abs(std::int64_t{gain})));
    };
    // Then no product reaches 2^31, and 32-bit arithmetic, which vectorises, gives the same.
    if (valueBits + std::max(gainBits(leftGain), gainBits(rightGain)) <= 31)
        function([shift](int value, int gain) { return value * gain >> (k_gainBits + shift); });
    else
        function([shift](int value, int gain) { return scale(value, gain, shift); });
}

} // namespace

FAudioBuffer::FAudioBuffer(Samples samples, int channels, int sampleRate, int firstFrame)
    : m_samples(std::move(samples)),
      m_channels(channels == 1 ? 1 : 2),
      m_sampleRate(sampleRate),
      m_frames(std::visit([this](const auto& all) { return static_cast<int>(all.size()) / m_channels; }, m_samples)),
      m_firstFrame(firstFrame)
{
}

FAudioBuffer FAudioBuffer::makeScratch(const FAudioBuffer& model)
{
    FAudioBuffer scratch(std::vector<std::int32_t>(model.m_frames * model.m_channels), model.m_channels,
                         model.m_sampleRate);
    scratch.markSilent();
    return scratch;
}

FAudioFrame FAudioBuffer::fetchFrame(int index) const
{
    FAudioFrame frame;
    if (!m_silent)
        withFrames(m_samples, m_channels, [&](auto access) { frame = access.fetch(index); });
    return frame;
}

int FAudioBuffer::sampleFrames(FPlayCursor& cursor, std::span<FAudioFrame> frames) const
{
    const int wanted = static_cast<int>(frames.size());
    const int leftGain = m_silent ? 0 : cursor.leftGain;
    const int rightGain = m_silent ? 0 : cursor.rightGain;
    int read = 0;
    while (read < wanted) {
        const FPlayCursor::Run run = cursor.advance(m_firstFrame, m_firstFrame + m_frames, wanted - read);
        if (run.count == 0)
            break;
        FAudioFrame* const out = frames.data() + read;
        const int at = run.start - m_firstFrame;
        withFrames(m_samples, m_channels, [&](auto access) {
            // The run's frames are read once, so a 32-bit buffer is not looked through for them.
            withScaling(access.k_valueBits, 0, leftGain, rightGain, [&](auto scaled) {
                // Forwards, the common case, reads one frame after another and vectorises.
                if (run.step == 1) {
                    for (int i = 0; i < run.count; ++i) {
                        const FAudioFrame frame = access.fetch(at + i);
                        out[i] = {scaled(frame.left, leftGain), scaled(frame.right, rightGain)};
                    }
                    return;
                }
                for (int i = 0; i < run.count; ++i) {
                    const FAudioFrame frame = access.fetch(at + i * run.step);
                    out[i] = {scaled(frame.left, leftGain), scaled(frame.right, rightGain)};
                }
            });
        });
        read += run.count;
    }
    return read;
}

int FAudioBuffer::skipFrames(FPlayCursor& cursor, int count) const
{
    int skipped = 0;
    while (skipped < count) {
        const int moved = cursor.advance(m_firstFrame, m_firstFrame + m_frames, count - skipped).count;
        if (moved == 0)
            break;
        skipped += moved;
    }
    return skipped;
}

void FAudioBuffer::storeFrames(FMixRange& range, std::span<const FAudioFrame> frames)
{
    wakeAround({range.next(), static_cast<int>(frames.size())});
    const int count = static_cast<int>(frames.size());
    withFrames(m_samples, m_channels, [frames = frames.data(), count, start = range.next()](auto access) {
        for (int i = 0; i < count; ++i)
            access.put(start + i, frames[i].left >> access.k_shift, frames[i].right >> access.k_shift);
    });
    range.done += count;
}

int FAudioBuffer::writeDelay(FMixRange& range, int frames)
{
    const int count = std::clamp(frames, 0, range.remaining());
    zeroRange({range.next(), count});
    range.done += count;
    return count;
}

void FAudioBuffer::zeroRange(const FMixRange& range)
{
    if (range.start == 0 && range.count == m_frames)
        markSilent();
    else if (!m_silent)
        zero(range.start, range.count);
}

void FAudioBuffer::mixFirst(const FMixRange& range, const FAudioBuffer& source, const FPlayCursor& cursor)
{
    if (source.m_silent)
        return zeroRange(range);
    wakeAround(range);
    mixKernel<false>(range, source, cursor);
}

void FAudioBuffer::mixAdd(const FMixRange& range, const FAudioBuffer& source, const FPlayCursor& cursor)
{
    if (source.m_silent || cursor.level == 0)
        return;
    if (m_silent)
        return mixFirst(range, source, cursor);
    mixKernel<true>(range, source, cursor);
}

template <bool Add>
void FAudioBuffer::mixKernel(const FMixRange& range, const FAudioBuffer& source, const FPlayCursor& cursor)
{
    const int leftGain = cursor.level * cursor.leftPan;
    const int rightGain = cursor.level * cursor.rightPan;
    const int from = cursor.position - source.m_firstFrame;
    const int to = range.start;
    const int count = range.count;
    withFrames(m_samples, m_channels, [&](auto out) {
        withFrames(source.m_samples, source.m_channels, [&](auto in) {
            withScaling(in.valueBits(from, count), out.k_shift, leftGain, rightGain, [&](auto scaled) {
                for (int i = 0; i < count; ++i) {
                    const FAudioFrame frame = in.fetch(from + i);
                    const int left = scaled(frame.left, leftGain);
                    const int right = scaled(frame.right, rightGain);
                    if constexpr (Add)
                        out.add(to + i, left, right);
                    else
                        out.put(to + i, left, right);
                }
            });
        });
    });
}

void FAudioBuffer::markSilent(int frames)
{
    m_silent = true;
    m_silentFrames = std::clamp(frames, 0, m_frames);
}

void FAudioBuffer::wake()
{
    wakeAround({});
}

void FAudioBuffer::wakeAround(const FMixRange& written)
{
    if (m_silent) {
        const int before = std::min(written.start, m_silentFrames);
        zero(0, before);
        zero(before + written.count, std::max(m_silentFrames - before - written.count, 0));
    }
    m_silent = false;
}

void FAudioBuffer::zero(int start, int count)
{
    std::visit([&](auto& all) { std::fill_n(all.begin() + start * m_channels, count * m_channels, 0); }, m_samples);
}
