#include "game_harness/GameRun.h"

#include "framework/graphics/FGraphModule.h"
#include "framework/ui/screen/FScreen.h"
#include "game/model/GameLog.h"
#include "game/setup/Setup.h"
#include "game_harness/ShutterDevice.h"

#include <algorithm>
#include <ranges>

namespace {

platform::Platform makePlatform(const GameRun::Options& options, const std::string& freshHome)
{
    platform::Platform made = platform::makeHeadlessPlatform(options.home.empty() ? freshHome : options.home);
    auto& desktop = dynamic_cast<platform::HeadlessDesktop&>(*made.desktop);
    desktop.archives = {options.archives.empty() ? VALUVIO_BINARY_FOLDER : options.archives};
    desktop.language = options.language == Language::k_french ? "fr" : "en";
    if (options.makeDevice)
        made.drawingDevice = options.makeDevice();
    else if (options.pictures)
        made.drawingDevice = std::make_unique<ShutterDevice>();
    if (options.makeSound)
        made.sound = options.makeSound();
    return made;
}

} // namespace

GameRun::GameRun(const Options& options)
    : FContext(makePlatform(options, path()), k_product, options.threading),
      ApplicationDriver(static_cast<FContext&>(*this))
{
    gameLog.setActive(!options.quiet);
    createModules(*this, {.firstScreen = options.fromTheStart ? std::optional(k_screenSplash) : std::nullopt,
                          .seed = options.seed});
    startModules();
    if (hasFailed())
        FDebug::Failure().raiseText(failureText());
    if (!isStepped())
        m_sceneLock = std::unique_lock(application().getCallQueue().sceneLock());
    if (!options.fromTheStart)
        run([this] { loadAtOnce(); });
}

void GameRun::loadAtOnce()
{
    using Application = VLVOOnlineUserInterface;
    for (int step = Application::k_loadModel; step <= Application::k_loadCursors; ++step)
        if (step != Application::k_loadHub)
            application().loadStep(static_cast<Application::LoadStep>(step));
    if (!std::exchange(application().flags().firstRun, false))
        return;

    const FHandle<Profile> player = model().roster().createProfile();
    player->setName(L"NOOR");
    player->look = model().presetLook(0);
    player->addUnlockedItems(model().unlocksOfKind(k_unlockStarting, player->look.sex()));
    model().roster().setCurrentProfile(player);
}

FScreen& GameRun::show(ScreenId id)
{
    application().showScreen(id);
    return waitForScreen(id);
}

FHandle<FScreen> GameRun::leaveFor(ScreenId next)
{
    FHandle<FScreen> left;
    run([&] { left = application().getScreen(application().currentScreenId().value()); });
    show(next);
    return left;
}

Bitmap GameRun::takePicture()
{
    auto& device = dynamic_cast<ShutterDevice&>(*platform().drawingDevice);
    device.setShutterOpen(true);
    service<FGraphModule>().onPaint();
    device.setShutterOpen(false);
    return picture();
}

void GameRun::screenshot(const std::string& path)
{
    takePicture();
    savePng(path);
}

int pixelsApart(const Bitmap& one, const Bitmap& other)
{
    return static_cast<int>(std::ranges::count_if(std::views::iota(std::size_t{0}, one.pixels.size()),
                                                  [&](std::size_t at) { return one.pixels[at] != other.pixels[at]; }));
}
