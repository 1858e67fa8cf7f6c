#include "framework/files/Bytes.h"

#include "framework/files/FInStreambuf.h"

Bytes readDiskFile(std::string_view path)
{
    return makeFileStream(std::string(path))->readAll();
}
