#include "contentc/sound/Encoders.h"

#include "framework/audio/GWSampleFormat.h"
#include "framework/core/FDebug.h"
#include "framework/media/OggWriter.h"

#include <speex/speex.h>
#include <speex/speex_header.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>

namespace contentc {
namespace {

class VorbisEncoder final {
public:
    explicit VorbisEncoder(const Recording& recording)
    {
        constexpr float quality = 0.5f;
        vorbis_info_init(&m_info);
        FDebug::check(vorbis_encode_init_vbr(&m_info, recording.channels, recording.wave.rate, quality) == 0,
                      "Invalid Vorbis settings");
        vorbis_analysis_init(&m_analysis, &m_info);
        vorbis_block_init(&m_analysis, &m_block);
        writeHeaders(recording);
    }
    ~VorbisEncoder()
    {
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_analysis);
        vorbis_info_clear(&m_info);
    }

    Bytes encode(const Wave& wave)
    {
        constexpr int blockFrames = 4096;
        for (int start = 0; start < wave.frames(); start += blockFrames) {
            const int count = std::min(blockFrames, wave.frames() - start);
            float** channels = vorbis_analysis_buffer(&m_analysis, count);
            for (int channel = 0; channel < m_info.channels; ++channel)
                std::copy_n((channel == 0 ? wave.left : wave.right).begin() + start, count, channels[channel]);
            commit(count);
        }
        commit(0);
        return m_ogg.finish();
    }

private:
    void writeHeaders(const Recording& recording)
    {
        vorbis_comment comments;
        vorbis_comment_init(&comments);
        const auto note = [&](const char* key, std::int64_t value) {
            vorbis_comment_add_tag(&comments, key, std::to_string(value).c_str());
        };
        note("length", std::int64_t{recording.wave.frames()} * 1000 / recording.wave.rate);
        if (recording.loop) {
            note("loopstart", recording.loop->start);
            note("looplength", recording.loop->length);
        }
        std::array<ogg_packet, 3> headers;
        vorbis_analysis_headerout(&m_analysis, &comments, &headers[0], &headers[1], &headers[2]);
        for (ogg_packet& header : headers)
            m_ogg.add(header);
        m_ogg.flush();
        vorbis_comment_clear(&comments);
    }

    void commit(int frames)
    {
        vorbis_analysis_wrote(&m_analysis, frames);
        for (ogg_packet packet; vorbis_analysis_blockout(&m_analysis, &m_block) == 1;) {
            vorbis_analysis(&m_block, &packet);
            m_ogg.add(packet);
        }
    }

    vorbis_info m_info;
    vorbis_dsp_state m_analysis;
    vorbis_block m_block;
    OggWriter m_ogg;
};

void writeSpeexHeaders(OggWriter& ogg, int rate, const SpeexMode& mode)
{
    SpeexHeader header;
    speex_init_header(&header, rate, 1, &mode);
    header.frames_per_packet = 1;
    int size = 0;
    char* bytes = speex_header_to_packet(&header, &size);
    ogg_packet first{.packet = reinterpret_cast<unsigned char*>(bytes), .bytes = size, .b_o_s = 1};
    ogg.add(first);
    speex_header_free(bytes);

    // A vendor's name of no length, and a list of no comments.
    std::array<unsigned char, 8> comments{};
    ogg_packet second{.packet = comments.data(), .bytes = comments.size()};
    ogg.add(second);
    ogg.flush();
}

} // namespace

Bytes encodeGWSample(const Recording& recording)
{
    const FSampleFormat format{recording.channels, recording.wave.rate, recording.loop};
    return GWSample::write(format, recording.wave.toSamples(recording.channels));
}

Bytes encodeVorbis(const Recording& recording)
{
    return VorbisEncoder(recording).encode(recording.wave);
}

Bytes encodeSpeex(const Wave& wave)
{
    const SpeexMode& mode = *speex_lib_get_mode(SPEEX_MODEID_WB);
    const std::unique_ptr<void, void (*)(void*)> encoder(speex_encoder_init(&mode), speex_encoder_destroy);
    const auto control = [&](int request, int value = 0) {
        speex_encoder_ctl(encoder.get(), request, &value);
        return value;
    };
    control(SPEEX_SET_QUALITY, 9);
    control(SPEEX_SET_COMPLEXITY, 2);
    control(SPEEX_SET_SAMPLING_RATE, wave.rate);
    const std::size_t frameSize = control(SPEEX_GET_FRAME_SIZE);

    // One more frame pushes out what the encoder holds back.
    std::vector<std::int16_t> samples = wave.toSamples(1);
    samples.resize((samples.size() / frameSize + 2) * frameSize);

    OggWriter ogg;
    writeSpeexHeaders(ogg, wave.rate, mode);
    for (std::size_t end = frameSize; end <= samples.size(); end += frameSize) {
        std::array<unsigned char, 256> bytes;
        SpeexBits bits;
        speex_bits_init_buffer(&bits, bytes.data(), bytes.size());
        speex_encode_int(encoder.get(), &samples[end - frameSize], &bits);
        speex_bits_insert_terminator(&bits);
        ogg_packet packet{.packet = bytes.data(),
                          .bytes = speex_bits_nbytes(&bits),
                          .e_o_s = end == samples.size(),
                          .granulepos = static_cast<ogg_int64_t>(end)};
        ogg.add(packet);
    }
    return ogg.finish();
}

} // namespace contentc
