#include "framework/scene/FSceneModule.h"

FSceneModule::FSceneModule(const FFileModule& files) : m_cache(files)
{
    provide(m_cache);
}
