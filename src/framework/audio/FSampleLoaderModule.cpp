#include "framework/audio/FSampleLoaderModule.h"

void FSampleLoaderModule::decodeAsset(FSample& sample)
{
    // Every pass has a position of its own, so reloading the sample does not disturb a stream that plays.
    const auto openPass = [open = m_openDecoder, data = sample.data(), name = sample.name()] {
        const std::uint64_t size = data->size();
        return open(makeSubStream(data, 0, size, name));
    };
    const std::unique_ptr<FSampleDecoder> decoder = openPass();
    if (sample.isStreamed())
        sample.setStreamed(decoder->format(), openPass);
    else
        sample.setWhole(decoder->format(), decoder->decodeWhole());
}
