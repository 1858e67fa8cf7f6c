#pragma once

#include "framework/core/FColor.h"
#include "framework/graphics/FFrameSource.h"
#include "framework/graphics/FGraphModule.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

/// For `TestContext::Options::preparePlatform`: real pictures, with no display.
inline void drawOffscreen(platform::Platform& machine)
{
    machine.drawingDevice = platform::makeOffscreenDevice();
}

/// Stands in for the application: it fills each frame with whatever `draw` draws.
class Painter final : public FModule, public FFrameSource {
public:
    Painter() { provide<FFrameSource>(*this); }

    /// Draws one frame now, and reads it back.
    platform::Picture paint(std::function<void(FRenderer&)> drawing)
    {
        draw = std::move(drawing);
        service<FGraphModule>().setReady();
        service<FGraphModule>().onPaint();
        return context().platform().drawingDevice->readPicture();
    }

    void setRenderer(FHandle<FRenderer> given) override { renderer = std::move(given); }
    void updateFrame() override { ++updates; }
    void drawFrame() override { draw(*renderer); }

    std::function<void(FRenderer&)> draw = [](FRenderer&) {};
    FHandle<FRenderer> renderer;
    int updates = 0;
};

/// EXPECT_THAT(picture.at(x, y), hasColor(0xFF8000)): within 2 in each channel.
MATCHER_P(hasColor, rgb, "")
{
    *result_listener << "which is " << std::hex << (arg & 0xFFFFFF);
    const FColor seen = FColor::fromArgb(arg), wanted = FColor::fromArgb(rgb);
    return std::max({std::abs(seen.r - wanted.r), std::abs(seen.g - wanted.g), std::abs(seen.b - wanted.b)}) <= 2;
}
