#include "framework/files/FZipStreambuf.h"

#include "framework/core/FDebug.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

class FZipStreambuf : public FInStreambuf {
protected:
    FZipStreambuf(FStreamHandle data, std::uint64_t size, std::uint32_t crc)
        : FInStreambuf(data->name(), size), m_data(std::move(data)), m_expectedCrc(crc)
    {
    }

    /// Adds to the CRC whatever continues the part that has been seen.
    void verify(std::uint64_t offset, ByteView bytes)
    {
        if (offset <= m_verified && offset + bytes.size() > m_verified) {
            bytes = bytes.subspan(m_verified - offset);
            m_crc = crc32_z(m_crc, bytes.data(), bytes.size());
            m_verified += bytes.size();
        }
        require(m_verified < size() || m_crc == m_expectedCrc, "The CRC does not match");
    }

    void require(bool condition, const char* cause) const
    {
        if (condition)
            return;
        const FDebug::Subject subject(name());
        FDebug::Failure(FMessage::k_fileCorrupted).raiseText(cause);
    }

    FStreamHandle m_data;

private:
    std::uint32_t m_expectedCrc;
    uLong m_crc = 0;
    std::uint64_t m_verified = 0;
};

class FZipStoredStreambuf final : public FZipStreambuf {
public:
    FZipStoredStreambuf(FStreamHandle data, std::uint64_t size, std::uint32_t crc)
        : FZipStreambuf(std::move(data), size, crc)
    {
    }

private:
    void readAt(std::uint64_t offset, std::span<std::uint8_t> target) override
    {
        m_data->seek(offset);
        m_data->read(target);
        verify(offset, target);
    }
};

class FZLibStreambuf final : public FZipStreambuf {
public:
    FZLibStreambuf(FStreamHandle data, std::uint64_t size, std::uint32_t crc)
        : FZipStreambuf(std::move(data), size, crc)
    {
        if (inflateInit2(&m_inflater, -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
    }
    ~FZLibStreambuf() override { inflateEnd(&m_inflater); }
    FZLibStreambuf(const FZLibStreambuf&) = delete;
    FZLibStreambuf& operator=(const FZLibStreambuf&) = delete;

private:
    static constexpr std::size_t k_bufferSize = 16384;

    void readAt(std::uint64_t offset, std::span<std::uint8_t> target) override
    {
        if (offset < m_inflater.total_out) {
            inflateReset(&m_inflater);
            m_inflater.avail_in = 0;
            m_data->seek(0);
        }
        while (m_inflater.total_out < offset) {
            std::array<std::uint8_t, k_bufferSize> skipped;
            inflateInto(std::span(skipped).first(std::min<std::uint64_t>(k_bufferSize, offset - m_inflater.total_out)));
        }
        inflateInto(target);
    }

    void inflateInto(std::span<std::uint8_t> target)
    {
        const std::uint64_t offset = m_inflater.total_out;
        m_inflater.next_out = target.data();
        m_inflater.avail_out = static_cast<uInt>(target.size());
        while (m_inflater.avail_out > 0) {
            if (m_inflater.avail_in == 0) {
                m_inflater.next_in = m_input.data();
                m_inflater.avail_in = static_cast<uInt>(m_data->read(m_input));
            }
            const int result = inflate(&m_inflater, Z_NO_FLUSH);
            require(result == Z_OK || (result == Z_STREAM_END && m_inflater.avail_out == 0),
                    "The deflated data is damaged");
        }
        verify(offset, target);
    }

    z_stream m_inflater{};
    std::array<std::uint8_t, k_bufferSize> m_input;
};

} // namespace

FStreamHandle makeStoredStream(FStreamHandle data, std::uint32_t crc)
{
    const std::uint64_t size = data->size();
    return FStreamHandle(makeHandle<FZipStoredStreambuf>(std::move(data), size, crc));
}

FStreamHandle makeInflatingStream(FStreamHandle data, std::uint64_t size, std::uint32_t crc)
{
    return FStreamHandle(makeHandle<FZLibStreambuf>(std::move(data), size, crc));
}
