#include "framework/audio/FSampleDecoder.h"

#include "framework/core/FDebug.h"

namespace {

constexpr int k_lowestRate = 1000;
constexpr int k_highestRate = 192000;

} // namespace

std::vector<std::int16_t> FSampleDecoder::decodeWhole()
{
    std::vector<std::int16_t> samples;
    while (decodeChunk(samples)) {
    }
    return samples;
}

void FSampleDecoder::setLayout(std::int64_t channels, std::int64_t sampleRate)
{
    if (channels < 1 || channels > 2)
        FDebug::Failure(FMessage::k_fileCorrupted).raise("Unsupported channel count ({})", channels);
    if (sampleRate < k_lowestRate || sampleRate > k_highestRate)
        FDebug::Failure(FMessage::k_fileCorrupted).raise("Unsupported sample rate ({})", sampleRate);
    m_format.channels = static_cast<int>(channels);
    m_format.sampleRate = static_cast<int>(sampleRate);
}
