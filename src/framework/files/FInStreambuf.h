#pragma once

#include "framework/core/FLockedHandle.h"
#include "framework/files/Bytes.h"

#include <string>

/// An input stream of known length that can seek both ways. To take bytes apart, hand them to a ByteReader.
class FInStreambuf {
public:
    virtual ~FInStreambuf() = default;

    /// The name of the file, for failures to mention.
    const std::string& name() const { return m_name; }
    std::uint64_t size() const { return m_size; }
    std::uint64_t streamPosition() const { return m_position; }
    std::uint64_t streamRemaining() const { return m_size - m_position; }

    /// Going past the end is a failure.
    void seek(std::uint64_t position);
    /// Returns the number of bytes read, which is short only at the end of the stream.
    std::size_t read(std::span<std::uint8_t> target);
    /// Exactly so many bytes, or a failure.
    Bytes readBytes(std::uint64_t count);
    /// The whole stream, from its start.
    Bytes readAll();

protected:
    FInStreambuf(std::string name, std::uint64_t size) : m_name(std::move(name)), m_size(size) {}

    /// Fills all of `target`, which lies inside the stream, or fails.
    virtual void readAt(std::uint64_t offset, std::span<std::uint8_t> target) = 0;

private:
    std::string m_name;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
};

using FStreamHandle = FLockedHandle<FInStreambuf>;

/// A stream over bytes in memory.
FStreamHandle makeMemoryStream(Bytes bytes, std::string name = "memory");
FStreamHandle makeMemoryStream(FHandle<const Bytes> bytes, std::string name);
/// A stream over a file of the disk.
FStreamHandle makeFileStream(const std::string& path);
/// A stream over a range of another, with a position of its own.
FStreamHandle makeSubStream(FStreamHandle parent, std::uint64_t offset, std::uint64_t size, std::string name);
