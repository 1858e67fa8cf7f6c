#pragma once

#include "framework/audio/FSampleDecoder.h"
#include "framework/files/Bytes.h"

/// The ".gwsample" file: a header of six big-endian words, then four bits a sample. See docs/formats.md.
namespace GWSample {

constexpr std::uint32_t k_version = 4;
constexpr int k_headerBytes = 24;

enum Flag : std::uint32_t {
    k_loop = 1,
    k_stereo = 4,
    /// The channels hold half the sum and half the difference of left and right.
    k_jointStereo = 8,
};

/// The state of one channel of IMA ADPCM.
class AdpcmChannel {
public:
    std::int16_t decode(int code);
    /// The code that comes closest to the sample; the state moves on as the decoder's will.
    int encode(int sample);

private:
    int m_predictor = 0;
    int m_stepIndex = 0;
};

/// A whole file, from interleaved samples.
Bytes write(const FSampleFormat& format, std::span<const std::int16_t> samples, bool jointStereo = false);

std::int16_t clip(int value);

} // namespace GWSample
