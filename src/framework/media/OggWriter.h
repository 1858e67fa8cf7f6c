#pragma once

#include "framework/files/Bytes.h"

#include <ogg/ogg.h>

/// Gathers packets into the pages of an Ogg file.
class OggWriter final {
public:
    OggWriter() { ogg_stream_init(&m_stream, 1); }
    ~OggWriter() { ogg_stream_clear(&m_stream); }
    OggWriter(const OggWriter&) = delete;
    OggWriter& operator=(const OggWriter&) = delete;

    void add(ogg_packet& packet) { ogg_stream_packetin(&m_stream, &packet); }

    /// The next packet starts a page.
    void flush()
    {
        for (ogg_page page; ogg_stream_flush(&m_stream, &page);) {
            m_file.insert(m_file.end(), page.header, page.header + page.header_len);
            m_file.insert(m_file.end(), page.body, page.body + page.body_len);
        }
    }

    Bytes finish()
    {
        flush();
        return std::move(m_file);
    }

private:
    ogg_stream_state m_stream;
    Bytes m_file;
};
