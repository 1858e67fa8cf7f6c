#pragma once

#include "framework/files/FInStreambuf.h"

/// Streams over the data of one zip entry. Both fail when they have seen all of it and the CRC is not the given one.

FStreamHandle makeStoredStream(FStreamHandle data, std::uint32_t crc);

/// Inflates as it is read. Seeking back starts again from the beginning, so what is sought in a lot should be stored.
FStreamHandle makeInflatingStream(FStreamHandle data, std::uint64_t size, std::uint32_t crc);
