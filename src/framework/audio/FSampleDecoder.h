#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// What the header of a sound file says.
struct FSampleFormat {
    struct Loop {
        int start = 0;
        /// A loop of no frames, or one that reaches past the sound, turns at the sound's end.
        int length = 0;

        /// The frame after its last, in a sound of so many frames.
        int end(int frames) const { return length > 0 && length < frames - start ? start + length : frames; }
    };

    int channels = 1;
    int sampleRate = 44100;
    std::optional<Loop> loop;
    std::optional<int> lengthMs;
};

/// One pass through a sound file, from its first frame to its last, as interleaved 16-bit samples.
class FSampleDecoder {
public:
    using Factory = std::function<std::unique_ptr<FSampleDecoder>()>;

    virtual ~FSampleDecoder() = default;

    const FSampleFormat& format() const { return m_format; }

    /// Appends the next piece, of a second at most or little more. False when there was nothing left to append.
    virtual bool decodeChunk(std::vector<std::int16_t>& samples) = 0;
    /// All that is left.
    virtual std::vector<std::int16_t> decodeWhole();

protected:
    /// Refuses what the mixer cannot play.
    void setLayout(std::int64_t channels, std::int64_t sampleRate);

    FSampleFormat m_format;
};
