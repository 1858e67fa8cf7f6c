#include "framework/audio/OggSampleDecoder.h"

#include "framework/core/FDebug.h"

OggSampleDecoder::OggSampleDecoder(FStreamHandle file, std::string_view signature)
    : m_reader(std::move(file), [this, signature](ByteView firstPacket) {
          m_hasStreams = true;
          return asText(firstPacket).starts_with(signature);
      })
{
}

ogg_packet& OggSampleDecoder::firstHeader(std::string_view codec)
{
    if (ogg_packet* packet = m_reader.nextPacket())
        return *packet;
    if (m_hasStreams)
        FDebug::Failure().raise("Does not have {} initialized", codec);
    return nextHeader();
}

ogg_packet& OggSampleDecoder::nextHeader()
{
    ogg_packet* packet = m_reader.nextPacket();
    FDebug::check(packet != nullptr, "Header read: stream done");
    return *packet;
}

bool OggSampleDecoder::decodeChunk(std::vector<std::int16_t>& samples)
{
    const std::size_t start = samples.size();
    while (samples.size() < start + m_format.sampleRate) {
        ogg_packet* packet = m_reader.nextPacket();
        if (!packet)
            break;
        decodePacket(*packet, samples);
    }
    return samples.size() > start;
}
