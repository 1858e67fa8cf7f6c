#include "framework/media/FOggReadState.h"

#include "framework/core/FDebug.h"

namespace {

constexpr std::size_t k_chunkSize = 4096;

} // namespace

FOggReadState::FOggReadState(FStreamHandle stream, Selector selector)
    : m_source(std::move(stream)), m_selector(std::move(selector))
{
    ogg_sync_init(&m_sync);
    ogg_stream_init(&m_stream, 0);
}

FOggReadState::~FOggReadState()
{
    ogg_stream_clear(&m_stream);
    ogg_sync_clear(&m_sync);
}

ogg_packet* FOggReadState::nextPacket()
{
    for (;;) {
        const int result = ogg_stream_packetout(&m_stream, &m_packet);
        if (result > 0)
            return &m_packet;
        if (result < 0)
            m_lostPackets = true;
        else if (!takePage())
            return nullptr;
    }
}

void FOggReadState::rewind()
{
    ogg_sync_reset(&m_sync);
    ogg_stream_reset(&m_stream);
    m_position = 0;
    m_selected = false;
    m_lostPackets = false;
}

// Pages that are already buffered come first: the last feed of a file may hold several.
bool FOggReadState::takePage()
{
    for (;;) {
        ogg_page page;
        const int result = ogg_sync_pageout(&m_sync, &page);
        if (result == 0 && !feedOggSync())
            return false;
        if (result > 0 && wants(page)) {
            ogg_stream_pagein(&m_stream, &page);
            return true;
        }
    }
}

bool FOggReadState::wants(ogg_page& page)
{
    // A stream's first page holds its first packet and nothing else.
    const ByteView body(page.body, static_cast<std::size_t>(page.body_len));
    if (!m_selected && ogg_page_bos(&page) && (!m_selector || m_selector(body))) {
        ogg_stream_reset_serialno(&m_stream, ogg_page_serialno(&page));
        m_selected = true;
    }
    return m_selected && ogg_page_serialno(&page) == m_stream.serialno;
}

bool FOggReadState::feedOggSync()
{
    auto* buffer = reinterpret_cast<std::uint8_t*>(ogg_sync_buffer(&m_sync, k_chunkSize));
    FDebug::check(buffer != nullptr, "ogg_sync_buffer (NULL)");

    const auto source = m_source.lock();
    source->seek(m_position);
    const std::size_t count = source->read({buffer, k_chunkSize});
    m_position += count;
    ogg_sync_wrote(&m_sync, static_cast<long>(count));
    return count > 0;
}
