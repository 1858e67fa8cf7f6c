#include "framework/files/FFileEntry.h"

#include "framework/core/FString.h"

std::string extensionOf(std::string_view name)
{
    const std::size_t dot = name.find_last_of("./\\");
    return dot != name.npos && name[dot] == '.' ? FString::toLower(name.substr(dot)) : "";
}

FFileHandle makeMemoryFile(std::string name, Bytes content)
{
    const auto bytes = makeHandle<const Bytes>(std::move(content));
    auto open = [bytes, name] { return makeMemoryStream(bytes, name); };
    return makeHandle<FFileEntry>(std::move(name), std::move(open));
}
