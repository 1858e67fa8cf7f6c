#include "framework/files/Bytes.h"

#include "framework/files/FInStreambuf.h"
#include "platform/Files.h"

Bytes readDiskFile(std::string_view path)
{
    return makeFileStream(std::string(path))->readAll();
}

std::optional<Bytes> readDiskFile(std::string_view path, std::error_code& cause)
{
    try {
        const platform::ReadableFile file{std::string(path)};
        Bytes bytes(file.size());
        if (file.readAt(0, bytes) != bytes.size()) {
            cause = std::make_error_code(std::errc::io_error);
            return std::nullopt;
        }
        cause.clear();
        return bytes;
    } catch (const std::system_error& error) {
        cause = error.code();
        return std::nullopt;
    }
}

void replaceDiskFile(const std::string& path, ByteView content, const std::string& likePath)
{
    platform::replaceFile(path, content, likePath);
}

void renameDiskFile(const std::string& from, const std::string& to)
{
    platform::renameAndSync(from, to);
}
