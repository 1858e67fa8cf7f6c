#include "framework/scene/FSceneResource.h"

#include "framework/files/FFileModule.h"
#include "framework/scene/FSceneResourceCache.h"

std::optional<Bytes> FSceneResource::readFile(std::string_view path) const
{
    const FFileHandle file = m_cache.files().findFile(path);
    if (!file)
        return std::nullopt;
    return file->open()->readAll();
}
