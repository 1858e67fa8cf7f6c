#pragma once

namespace platform {
class DrawingDevice;
}

/// The 3D engine, as the graphics module drives it. All on the main thread.
class FEngineInterface {
public:
    virtual ~FEngineInterface() = default;

    /// The device has just opened.
    virtual void init(platform::DrawingDevice& device) = 0;
    /// At the start of every frame.
    virtual void tick() = 0;
    /// The graphics module is being destroyed.
    virtual void shutdown() = 0;
};
