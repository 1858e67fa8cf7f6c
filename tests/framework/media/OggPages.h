#pragma once

#include "framework/files/Bytes.h"

#include <ogg/ogg.h>

#include <cstring>
#include <numeric>

/// Sets the checksum of every whole page that a damaged Ogg file still begins with, so that the damage reaches
/// the decoder.
inline Bytes withChecksums(Bytes file)
{
    constexpr std::size_t fixedHeader = 27;
    std::uint8_t* const bytes = file.data();
    for (std::size_t at = 0; at + fixedHeader <= file.size() && std::memcmp(bytes + at, "OggS", 4) == 0;) {
        const std::size_t body = at + fixedHeader + bytes[at + fixedHeader - 1];
        if (body > file.size())
            break;
        const std::size_t end = std::accumulate(bytes + at + fixedHeader, bytes + body, body);
        if (end > file.size())
            break;
        ogg_page page{bytes + at, static_cast<long>(body - at), bytes + body, static_cast<long>(end - body)};
        ogg_page_checksum_set(&page);
        at = end;
    }
    return file;
}
