#include "framework/audio/FAudioSpeexModule.h"

#include "framework/audio/OggSampleDecoder.h"

#include <speex/speex.h>
#include <speex/speex_callbacks.h>
#include <speex/speex_stereo.h>

namespace {

constexpr std::string_view k_signature = "Speex   ";

struct StreamHeader {
    explicit StreamHeader(const ogg_packet& packet)
    {
        constexpr int versionTextBytes = 20;
        LittleEndianReader reader({packet.packet, static_cast<std::size_t>(packet.bytes)});
        reader.skip(k_signature.size() + versionTextBytes);
        version = reader.readInt();
        reader.readInt(); // The header's size.
        sampleRate = reader.readInt();
        mode = reader.readInt();
        bitstreamVersion = reader.readInt();
        channels = reader.readInt();
        reader.skip(3 * sizeof(std::int32_t)); // Bit rate, frame size, and whether the rate varies.
        framesPerPacket = std::max(reader.readInt(), 1);
        extraHeaders = reader.readInt();
    }

    int version, sampleRate, mode, bitstreamVersion, channels, framesPerPacket, extraHeaders;
};

const SpeexMode& findMode(const StreamHeader& header)
{
    if (header.version > 1)
        FDebug::Failure().raise("Unknown Speex version ({})", header.version);
    if (header.mode < 0 || header.mode >= SPEEX_NB_MODES)
        FDebug::Failure().raise("Unknown Speex mode ({})", header.mode);
    const SpeexMode& mode = *speex_lib_get_mode(header.mode);
    if (mode.bitstream_version != header.bitstreamVersion)
        FDebug::Failure().raise("Invalid bitstream version ({} == {})", mode.bitstream_version,
                                header.bitstreamVersion);
    return mode;
}

class SpeexDecoder final : public OggSampleDecoder {
public:
    explicit SpeexDecoder(FStreamHandle file) : OggSampleDecoder(std::move(file), k_signature)
    {
        const StreamHeader header(firstHeader("Speex"));
        m_decoder.reset(speex_decoder_init(&findMode(header)));
        FDebug::check(m_decoder != nullptr, "Decoder cannot be initialized");
        setLayout(header.channels, header.sampleRate);
        m_framesPerPacket = header.framesPerPacket;

        int enhance = 1;
        speex_decoder_ctl(m_decoder.get(), SPEEX_SET_ENH, &enhance);
        speex_decoder_ctl(m_decoder.get(), SPEEX_GET_FRAME_SIZE, &m_frameSize);
        speex_decoder_ctl(m_decoder.get(), SPEEX_SET_SAMPLING_RATE, &m_format.sampleRate);
        if (m_format.channels == 2)
            listenForStereo();

        nextHeader(); // The comments.
        for (int extra = 0; extra < header.extraHeaders; ++extra)
            nextHeader();
    }

    /// Ends with a short fade, as the last frame may stop in mid-wave.
    std::vector<std::int16_t> decodeWhole() override
    {
        constexpr int fadeSamples = 100;
        std::vector<std::int16_t> samples = OggSampleDecoder::decodeWhole();
        int share = 1;
        for (auto sample = samples.rbegin(); sample != samples.rend() && share < fadeSamples; ++sample, ++share)
            *sample = static_cast<std::int16_t>(*sample * share / fadeSamples);
        return samples;
    }

private:
    void listenForStereo()
    {
        m_stereo.reset(speex_stereo_state_init());
        SpeexCallback callback{SPEEX_INBAND_STEREO, speex_std_stereo_request_handler, m_stereo.get()};
        speex_decoder_ctl(m_decoder.get(), SPEEX_SET_HANDLER, &callback);
    }

    void decodePacket(ogg_packet& packet, std::vector<std::int16_t>& samples) override
    {
        constexpr int endOfStream = -1;
        SpeexBits bits;
        speex_bits_set_bit_buffer(&bits, packet.packet, static_cast<int>(packet.bytes));
        std::vector<std::int16_t> frame(m_frameSize * m_format.channels);
        for (int i = 0; i < m_framesPerPacket; ++i) {
            const int result = speex_decode_int(m_decoder.get(), &bits, frame.data());
            if (result < endOfStream)
                FDebug::Failure().raise("Decoding error: {}", result);
            if (result == endOfStream || speex_bits_remaining(&bits) < 0)
                return;
            if (m_stereo)
                speex_decode_stereo_int(frame.data(), m_frameSize, m_stereo.get());
            samples.insert(samples.end(), frame.begin(), frame.end());
        }
    }

    std::unique_ptr<SpeexStereoState, void (*)(SpeexStereoState*)> m_stereo{nullptr, speex_stereo_state_destroy};
    std::unique_ptr<void, void (*)(void*)> m_decoder{nullptr, speex_decoder_destroy};
    int m_frameSize = 0;
    int m_framesPerPacket = 1;
};

} // namespace

std::unique_ptr<FSampleDecoder> FAudioSpeexModule::openDecoder(FStreamHandle file)
{
    return std::make_unique<SpeexDecoder>(std::move(file));
}
