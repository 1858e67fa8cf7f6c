#pragma once

#include "framework/files/FInStreambuf.h"

#include <ogg/ogg.h>

#include <functional>

/// Reads the packets of one logical stream of an Ogg file, headers included, and passes over all other streams.
/// It keeps a position of its own, so several readers can share a stream.
class FOggReadState final {
public:
    /// Says from its first packet whether a logical stream is the one wanted.
    using Selector = std::function<bool(ByteView firstPacket)>;

    /// Without a selector, the first logical stream is read.
    explicit FOggReadState(FStreamHandle stream, Selector selector = {});
    ~FOggReadState();
    FOggReadState(const FOggReadState&) = delete;
    FOggReadState& operator=(const FOggReadState&) = delete;

    /// Null at the end of the file. The packet is valid until the next call.
    ogg_packet* nextPacket();
    /// Goes back to the first header packet.
    void rewind();

    /// Whether a damaged or missing page has cost packets so far.
    bool hasLostPackets() const { return m_lostPackets; }

private:
    bool takePage();
    bool wants(ogg_page& page);
    bool feedOggSync();

    FStreamHandle m_source;
    Selector m_selector;
    std::uint64_t m_position = 0;
    ogg_sync_state m_sync{};
    ogg_stream_state m_stream{};
    ogg_packet m_packet{};
    bool m_selected = false;
    bool m_lostPackets = false;
};
