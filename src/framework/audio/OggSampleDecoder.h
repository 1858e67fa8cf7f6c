#pragma once

#include "framework/audio/FSampleDecoder.h"
#include "framework/media/FOggReadState.h"

/// What the Vorbis and Speex decoders share: finding their stream in an Ogg file, and making chunks of whole packets.
class OggSampleDecoder : public FSampleDecoder {
public:
    bool decodeChunk(std::vector<std::int16_t>& samples) final;

protected:
    /// Takes the first logical stream that opens with the signature.
    OggSampleDecoder(FStreamHandle file, std::string_view signature);

    /// These fail when there is no such packet.
    ogg_packet& firstHeader(std::string_view codec);
    ogg_packet& nextHeader();
    bool hasLostPackets() const { return m_reader.hasLostPackets(); }

    virtual void decodePacket(ogg_packet& packet, std::vector<std::int16_t>& samples) = 0;

private:
    bool m_hasStreams = false;
    FOggReadState m_reader;
};
