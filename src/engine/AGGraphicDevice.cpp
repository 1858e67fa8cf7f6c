#include "engine/AGGraphicDevice.h"

#include "engine/AGTimerManager.h"
#include "engine/scene/AGScene.h"

void AGGraphicDevice::init(platform::DrawingDevice* device)
{
    releaseDeviceObjects();
    m_device = device;
}

void AGGraphicDevice::releaseDeviceObjects()
{
    m_device = nullptr;
    m_scenes.clear();
}

void AGGraphicDevice::updateScenes()
{
    m_timer.tick();
    for (const FHandle<AGScene>& scene : m_scenes)
        scene->update(m_timer.elapsed());
}

void AGGraphicDevice::drawScenes()
{
    if (m_device)
        for (const FHandle<AGScene>& scene : m_scenes)
            scene->draw(*m_device);
}
