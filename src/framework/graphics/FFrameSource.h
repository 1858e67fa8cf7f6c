#pragma once

#include "framework/core/FHandle.h"

class FRenderer;

/// What fills the frames. The application provides it as a service, and the graphics module calls it on the main
/// thread.
class FFrameSource {
public:
    /// The renderer to draw with, when the window opens; an empty handle before it closes.
    virtual void setRenderer(FHandle<FRenderer> renderer) = 0;

    /// The graphics module owns the call queue, and so holds the scene lock, from before the one until after the
    /// other. It lets go before it presents.
    virtual void updateFrame() = 0;
    virtual void drawFrame() = 0;

protected:
    ~FFrameSource() = default;
};
