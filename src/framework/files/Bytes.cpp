#include "framework/files/Bytes.h"

#include "framework/files/FInStreambuf.h"
#include "platform/Files.h"

Bytes readDiskFile(std::string_view path)
{
    return makeFileStream(std::string(path))->readAll();
}

void replaceDiskFile(const std::string& path, ByteView content)
{
    platform::replaceFile(path, content);
}

void renameDiskFile(const std::string& from, const std::string& to)
{
    platform::renameAndSync(from, to);
}
