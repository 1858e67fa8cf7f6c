#include "engine/resources/AGFileManager.h"

#include "framework/core/FContext.h"
#include "framework/files/FFileModule.h"

Bytes AGFileManager::open(const std::string& path)
{
    return service<FFileModule>().readFile(path);
}
