#include "framework/audio/GWSampleFormat.h"

#include "framework/files/ByteWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace GWSample {
namespace {

constexpr std::array<int, 89> k_steps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int, 8> k_stepIndexChanges = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int k_negative = 8;

} // namespace

std::int16_t clip(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

std::int16_t AdpcmChannel::decode(int code)
{
    const int step = k_steps[m_stepIndex];
    const int difference = step / 8 + (code & 4 ? step : 0) + (code & 2 ? step / 2 : 0) + (code & 1 ? step / 4 : 0);
    m_predictor = clip(m_predictor + (code & k_negative ? -difference : difference));
    m_stepIndex = std::clamp<int>(m_stepIndex + k_stepIndexChanges[code % k_negative], 0, k_steps.size() - 1);
    return static_cast<std::int16_t>(m_predictor);
}

int AdpcmChannel::encode(int sample)
{
    const int difference = sample - m_predictor;
    const int code = std::min(std::abs(difference) * 4 / k_steps[m_stepIndex], 7) | (difference < 0 ? k_negative : 0);
    decode(code);
    return code;
}

Bytes write(const FSampleFormat& format, std::span<const std::int16_t> samples, bool jointStereo)
{
    const bool stereo = format.channels == 2;
    const bool joint = stereo && jointStereo;
    const FSampleFormat::Loop loop = format.loop.value_or(FSampleFormat::Loop());
    BigEndianWriter file;
    file.writeInt32(k_version);
    file.writeInt32(static_cast<std::int64_t>(samples.size_bytes()));
    file.writeInt32(format.loop.has_value() * k_loop | stereo * k_stereo | joint * k_jointStereo);
    file.writeInt32(format.sampleRate);
    file.writeInt32(loop.start);
    file.writeInt32(loop.length);

    // A byte holds two samples: the two channels of a frame, or two frames of the one channel.
    std::array<AdpcmChannel, 2> channels;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        const int first = samples[i];
        const int second = i + 1 < samples.size() ? samples[i + 1] : first;
        const int high = channels[0].encode(joint ? (first + second) / 2 : first);
        const int low = channels[stereo].encode(joint ? (first - second) / 2 : second);
        file.writeByte(high << 4 | low);
    }
    return file.take();
}

} // namespace GWSample
