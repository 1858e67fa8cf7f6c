#include "framework/audio/FAudioGWSampleModule.h"

#include "framework/audio/GWSampleFormat.h"

#include <array>
#include <optional>
#include <utility>

namespace {

class GWSampleDecoder final : public FSampleDecoder {
public:
    explicit GWSampleDecoder(FStreamHandle file) : m_file(std::move(file))
    {
        const Bytes bytes = m_file->readBytes(GWSample::k_headerBytes);
        BigEndianReader header(bytes);
        if (const std::uint32_t version = header.readUInt(); version != GWSample::k_version)
            FDebug::Failure(FMessage::k_fileCorrupted).raise("version ({}) == {})", version, GWSample::k_version);
        const std::uint32_t pcmBytes = header.readUInt();
        const std::uint32_t flags = header.readUInt();
        setLayout(flags & GWSample::k_stereo ? 2 : 1, header.readUInt());
        const FSampleFormat::Loop loop{std::max(header.readInt(), 0), header.readInt()};

        m_jointStereo = flags & GWSample::k_stereo && flags & GWSample::k_jointStereo;
        m_framesLeft = static_cast<int>(pcmBytes / m_format.channels / 2);
        FDebug::checkFile(bytesFor(m_framesLeft) <= m_file->streamRemaining(), "No more bytes");
        m_format.lengthMs = m_framesLeft / (m_format.sampleRate / 1000);
        if (flags & GWSample::k_loop)
            m_format.loop = loop;
    }

    bool decodeChunk(std::vector<std::int16_t>& samples) override
    {
        const int frames = std::min(m_framesLeft, std::max(k_leastChunkFrames, m_format.sampleRate / 2));
        if (m_format.channels == 2) {
            for (const std::uint8_t byte : m_file->readBytes(frames)) {
                const std::int16_t first = m_channels[0].decode(byte >> 4);
                const std::int16_t second = m_channels[1].decode(byte & 0xF);
                samples.push_back(m_jointStereo ? GWSample::clip(first + second) : first);
                samples.push_back(m_jointStereo ? GWSample::clip(first - second) : second);
            }
        } else {
            // A chunk of an odd number of frames leaves the low half of its last byte to the next.
            int left = frames;
            if (left > 0 && m_pendingCode) {
                samples.push_back(m_channels[0].decode(*std::exchange(m_pendingCode, std::nullopt)));
                --left;
            }
            for (const std::uint8_t byte : m_file->readBytes((left + 1) / 2)) {
                samples.push_back(m_channels[0].decode(byte >> 4));
                if (--left == 0) {
                    m_pendingCode = byte & 0xF;
                    break;
                }
                samples.push_back(m_channels[0].decode(byte & 0xF));
                --left;
            }
        }
        m_framesLeft -= frames;
        return frames > 0;
    }

private:
    static constexpr int k_leastChunkFrames = 16384;

    std::uint64_t bytesFor(std::uint64_t frames) const { return (frames * m_format.channels + 1) / 2; }

    FStreamHandle m_file;
    std::array<GWSample::AdpcmChannel, 2> m_channels;
    bool m_jointStereo = false;
    std::optional<int> m_pendingCode;
    int m_framesLeft = 0;
};

} // namespace

std::unique_ptr<FSampleDecoder> FAudioGWSampleModule::openDecoder(FStreamHandle file)
{
    return std::make_unique<GWSampleDecoder>(std::move(file));
}
