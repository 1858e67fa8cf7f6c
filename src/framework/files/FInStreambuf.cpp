#include "framework/files/FInStreambuf.h"

#include "framework/core/FDebug.h"
#include "platform/Files.h"

#include <algorithm>
#include <system_error>

namespace {

[[noreturn]] void failAtEnd(const std::string& name)
{
    const FDebug::Subject subject(name);
    FDebug::Failure(FMessage::k_fileCorrupted).raise("No more bytes");
}

class FMemoryStreambuf final : public FInStreambuf {
public:
    FMemoryStreambuf(FHandle<const Bytes> bytes, std::string name)
        : FInStreambuf(std::move(name), bytes->size()), m_bytes(std::move(bytes))
    {
    }

private:
    void readAt(std::uint64_t offset, std::span<std::uint8_t> target) override
    {
        std::copy_n(m_bytes->data() + offset, target.size(), target.data());
    }

    FHandle<const Bytes> m_bytes;
};

class FFileStreambuf final : public FInStreambuf {
public:
    FFileStreambuf(platform::ReadableFile file, const std::string& path)
        : FInStreambuf(path, file.size()), m_file(std::move(file))
    {
    }

private:
    void readAt(std::uint64_t offset, std::span<std::uint8_t> target) override
    {
        try {
            if (m_file.readAt(offset, target) != target.size())
                failAtEnd(name());
        } catch (const std::system_error& error) {
            FDebug::Failure(FMessage::k_systemError).raiseText(error.what());
        }
    }

    platform::ReadableFile m_file;
};

class FSubStreambuf final : public FInStreambuf {
public:
    FSubStreambuf(FStreamHandle parent, std::uint64_t offset, std::uint64_t size, std::string name)
        : FInStreambuf(std::move(name), size), m_parent(std::move(parent)), m_offset(offset)
    {
    }

private:
    void readAt(std::uint64_t offset, std::span<std::uint8_t> target) override
    {
        const auto parent = m_parent.lock();
        parent->seek(m_offset + offset);
        parent->read(target);
    }

    FStreamHandle m_parent;
    std::uint64_t m_offset;
};

} // namespace

void FInStreambuf::seek(std::uint64_t position)
{
    if (position > m_size)
        failAtEnd(m_name);
    m_position = position;
}

std::size_t FInStreambuf::read(std::span<std::uint8_t> target)
{
    target = target.first(std::min<std::uint64_t>(target.size(), streamRemaining()));
    if (!target.empty())
        readAt(m_position, target);
    m_position += target.size();
    return target.size();
}

Bytes FInStreambuf::readBytes(std::uint64_t count)
{
    if (count > streamRemaining())
        failAtEnd(m_name);
    Bytes bytes(count);
    read(bytes);
    return bytes;
}

Bytes FInStreambuf::readAll()
{
    seek(0);
    return readBytes(m_size);
}

FStreamHandle makeMemoryStream(Bytes bytes, std::string name)
{
    return makeMemoryStream(makeHandle<const Bytes>(std::move(bytes)), std::move(name));
}

FStreamHandle makeMemoryStream(FHandle<const Bytes> bytes, std::string name)
{
    return FStreamHandle(makeHandle<FMemoryStreambuf>(std::move(bytes), std::move(name)));
}

FStreamHandle makeFileStream(const std::string& path)
{
    try {
        return FStreamHandle(makeHandle<FFileStreambuf>(platform::ReadableFile(path), path));
    } catch (const std::system_error& error) {
        const std::error_code code = error.code();
        const FDebug::Subject file(path);
        if (code == std::errc::no_such_file_or_directory)
            FDebug::Failure(FMessage::k_fileMissing).raiseText(error.what());
        // A folder, or a link that leads round in a loop or through something that is not a folder.
        if (code == std::errc::is_a_directory || code == std::errc::too_many_symbolic_link_levels ||
            code == std::errc::not_a_directory)
            FDebug::Failure(FMessage::k_notAFile).raiseText(error.what());
        FDebug::Failure(FMessage::k_systemError).raiseText(error.what());
    }
}

FStreamHandle makeSubStream(FStreamHandle parent, std::uint64_t offset, std::uint64_t size, std::string name)
{
    if (const std::uint64_t whole = parent->size(); offset > whole || size > whole - offset)
        failAtEnd(name);
    return FStreamHandle(makeHandle<FSubStreambuf>(std::move(parent), offset, size, std::move(name)));
}
