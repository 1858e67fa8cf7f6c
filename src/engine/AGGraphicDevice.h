#pragma once

#include "framework/core/FHandle.h"

#include <vector>

class AGScene;
class AGTimerManager;
namespace platform {
class DrawingDevice;
}

/// A table of scenes that run by the engine's own clock, for those that no widget owns.
class AGGraphicDevice {
public:
    explicit AGGraphicDevice(AGTimerManager& timer) : m_timer(timer) {}

    /// Starts afresh, with an empty table. Without a device nothing is drawn.
    void init(platform::DrawingDevice* device);
    /// Lets go of the device and of the table's scenes.
    void releaseDeviceObjects();
    void addScene(FHandle<AGScene> scene) { m_scenes.push_back(std::move(scene)); }

    /// Ticks the clock first.
    void updateScenes();
    void drawScenes();

private:
    AGTimerManager& m_timer;
    platform::DrawingDevice* m_device = nullptr;
    std::vector<FHandle<AGScene>> m_scenes;
};
