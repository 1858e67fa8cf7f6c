#include "framework/scene/FSceneResource.h"

#include "framework/files/FFileModule.h"
#include "framework/scene/FSceneResourceCache.h"

void FSceneResource::readFileInBackground(std::string_view path, std::shared_ptr<FPendingRead>& pending)
{
    if (pending)
        pending->cancel();
    pending = std::make_shared<FPendingRead>(*this);
    m_cache.files().readInBackground(path, pending);
}

std::optional<Bytes> FSceneResource::readFile(std::string_view path) const
{
    // Names come from other resources' files, so one that leads out of the data is as good as missing.
    if (!FFileModule::staysInsideData(path))
        return std::nullopt;
    const FFileHandle file = m_cache.files().findFile(path);
    if (!file)
        return std::nullopt;
    return file->open()->readAll();
}
