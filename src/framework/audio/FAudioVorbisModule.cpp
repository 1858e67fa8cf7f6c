#include "framework/audio/FAudioVorbisModule.h"

#include "framework/audio/OggSampleDecoder.h"
#include "framework/core/FString.h"

#include <vorbis/codec.h>

namespace {

/// The library's state. Its parts may be cleared whether or not they were ever set up.
struct VorbisState {
    VorbisState()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comments);
    }
    ~VorbisState()
    {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&synthesis);
        vorbis_comment_clear(&comments);
        vorbis_info_clear(&info);
    }
    VorbisState(const VorbisState&) = delete;
    VorbisState& operator=(const VorbisState&) = delete;

    vorbis_info info{};
    vorbis_comment comments{};
    vorbis_dsp_state synthesis{};
    vorbis_block block{};
};

/// The number in the last comment that starts with the key.
std::optional<int> findNumber(const vorbis_comment& comments, std::string_view key)
{
    constexpr std::size_t longestValue = 9;
    std::optional<int> number;
    for (int i = 0; i < comments.comments; ++i) {
        const std::string_view comment(comments.user_comments[i], comments.comment_lengths[i]);
        if (!comment.starts_with(key))
            continue;
        const std::string_view value = comment.substr(key.size());
        FDebug::check(value.size() <= longestValue, "Invalid comment length");
        number = FString::toInt(std::wstring(value.begin(), value.end()));
    }
    return number;
}

std::int16_t toSample(float value)
{
    // In this order, a value that is not a number comes out as a limit.
    return static_cast<std::int16_t>(std::min(32767.0f, std::max(-32768.0f, value * 32767)));
}

class VorbisDecoder final : public OggSampleDecoder {
public:
    explicit VorbisDecoder(FStreamHandle file) : OggSampleDecoder(std::move(file), "\1vorbis")
    {
        FDebug::check(takeHeader(firstHeader("Vorbis")), "Does not have Vorbis initialized");
        for (int header = 0; header < 2; ++header) {
            ogg_packet& packet = nextHeader();
            FDebug::check(!hasLostPackets(), "Error parsing Vorbis stream headers. Corrupt stream?");
            FDebug::check(takeHeader(packet), "Could not get Vorbis headers");
        }
        setLayout(m_vorbis.info.channels, m_vorbis.info.rate);
        readComments();
        FDebug::check(vorbis_synthesis_init(&m_vorbis.synthesis, &m_vorbis.info) == 0, "Could not get Vorbis headers");
        vorbis_block_init(&m_vorbis.synthesis, &m_vorbis.block);
    }

private:
    bool takeHeader(ogg_packet& packet)
    {
        return vorbis_synthesis_headerin(&m_vorbis.info, &m_vorbis.comments, &packet) == 0;
    }

    void readComments()
    {
        const std::optional<int> start = findNumber(m_vorbis.comments, "loopstart=");
        const std::optional<int> length = findNumber(m_vorbis.comments, "looplength=");
        m_format.lengthMs = findNumber(m_vorbis.comments, "length=");
        FDebug::check(start.has_value() == length.has_value(), "Corrupted tags");
        if (start && length)
            m_format.loop = FSampleFormat::Loop{std::max(*start, 0), *length};
    }

    void decodePacket(ogg_packet& packet, std::vector<std::int16_t>& samples) override
    {
        if (vorbis_synthesis(&m_vorbis.block, &packet) != 0)
            return;
        vorbis_synthesis_blockin(&m_vorbis.synthesis, &m_vorbis.block);
        float** channels = nullptr;
        while (const int frames = vorbis_synthesis_pcmout(&m_vorbis.synthesis, &channels)) {
            for (int frame = 0; frame < frames; ++frame) {
                for (int channel = 0; channel < m_format.channels; ++channel)
                    samples.push_back(toSample(channels[channel][frame]));
            }
            vorbis_synthesis_read(&m_vorbis.synthesis, frames);
        }
    }

    VorbisState m_vorbis;
};

} // namespace

std::unique_ptr<FSampleDecoder> FAudioVorbisModule::openDecoder(FStreamHandle file)
{
    return std::make_unique<VorbisDecoder>(std::move(file));
}
