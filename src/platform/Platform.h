#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DrawingDevice.h"
#include "platform/Preferences.h"
#include "platform/SoundOutput.h"
#include "platform/Window.h"

#include <memory>
#include <string>

namespace platform {

/// Everything through which the program touches the machine. Devices come after the window they may depend on.
struct Platform {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Window> window;
    std::unique_ptr<DrawingDevice> drawingDevice;
    std::unique_ptr<SoundOutput> sound;
};

/// The real machine. The user's files are kept in folders named `maker`/`product`.
Platform makeNativePlatform(const std::string& maker, const std::string& product);

/// A ManualClock, a HeadlessWindow, a HeadlessDesktop that lives in `home`, and devices that show and play nothing.
Platform makeHeadlessPlatform(const std::string& home);

} // namespace platform
