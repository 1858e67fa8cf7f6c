#pragma once

#include "engine/AGGraphicDevice.h"
#include "engine/AGTimerManager.h"
#include "engine/resources/AGResourceManager.h"
#include "framework/graphics/FEngineInterface.h"

/// The root of the 3D engine, a small retained-mode one that draws the stages and the avatars. It has no thread: the
/// graphics module owns and ticks it, and the widgets that own scenes update and draw them.
///
/// Any thread may load resources and build objects from them. Once an object is in a scene it belongs to the main
/// thread, and other threads change it through `callEngineOnOwnerThread`.
class AGEngine final : public FEngineInterface {
public:
    AGEngine();
    ~AGEngine() override;
    AGEngine(const AGEngine&) = delete;
    AGEngine& operator=(const AGEngine&) = delete;

    void init(platform::DrawingDevice& device) override;
    void tick() override { m_timer.tick(); }
    void shutdown() override;

    AGResourceManager& resources() { return m_resources; }
    AGTimerManager& timer() { return m_timer; }
    AGGraphicDevice& graphicDevice() { return m_graphicDevice; }

private:
    AGResourceManager m_resources;
    AGTimerManager m_timer;
    AGGraphicDevice m_graphicDevice{m_timer};
};

/// There is one at a time. A failure when there is none.
AGEngine& engine();
