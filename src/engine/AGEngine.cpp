#include "engine/AGEngine.h"

#include "framework/core/FDebug.h"

namespace {

AGEngine* theEngine = nullptr;

} // namespace

AGEngine::AGEngine()
{
    FDebug::check(theEngine == nullptr, "There is a 3D engine already");
    theEngine = this;
}

AGEngine::~AGEngine()
{
    theEngine = nullptr;
}

void AGEngine::init(platform::DrawingDevice& device)
{
    m_timer.start();
    m_graphicDevice.init(&device);
}

void AGEngine::shutdown()
{
    m_graphicDevice.releaseDeviceObjects();
    m_resources.clear();
}

AGEngine& engine()
{
    FDebug::check(theEngine != nullptr, "There is no 3D engine");
    return *theEngine;
}
