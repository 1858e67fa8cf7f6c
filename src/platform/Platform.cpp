#include "platform/Platform.h"

#include "platform/HeadlessWindow.h"
#include "platform/NativeDesktop.h"
#include "platform/SdlWindow.h"

namespace platform {

Platform makeNativePlatform(const std::string& maker, const std::string& product)
{
    auto desktop = std::make_unique<NativeDesktop>(maker, product);
    auto window = std::make_unique<SdlWindow>();

    Platform made;
    made.clock = std::make_unique<SystemClock>();
    made.preferences = std::make_unique<Preferences>(desktop->preferencesFile());
    made.desktop = std::move(desktop);
    made.window = std::move(window);
    made.sound = makeNativeSoundOutput();
    made.drawingDevice = makeWindowDevice();
    return made;
}

Platform makeHeadlessPlatform(const std::string& home)
{
    Platform made;
    made.clock = std::make_unique<ManualClock>();
    made.preferences = std::make_unique<Preferences>();
    made.desktop = std::make_unique<HeadlessDesktop>(home);
    made.window = std::make_unique<HeadlessWindow>();
    made.sound = std::make_unique<SilentSoundOutput>(ClockGaps::k_counted);
    made.drawingDevice = makeBlindDevice();
    return made;
}

} // namespace platform
