#pragma once

#include "framework/ui/screen/FScreenModule.h"
#include "framework/ui/widgets/FWidgetContainer.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "harness/ApplicationDriver.h"
#include "platform/HeadlessWindow.h"
#include "platform/SoundOutput.h"
#include "support/TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

/// The whole game with its real content, under the manual clock and with no display.
///
///     GameRun game;
///     game.model().startShow();
///     auto& screen = game.show<BiddersBenchScreen>(k_screenBiddersBench);
///     game.click(*screen.someButton());
class GameRun : private TemporaryFolder, private FContext, public ApplicationDriver {
public:
    using MakeDevice = std::function<std::unique_ptr<platform::DrawingDevice>()>;
    using MakeSound = std::function<std::unique_ptr<platform::SoundOutput>()>;

    struct Options {
        /// From the splash screen, as the program does. Otherwise all is loaded at once, the player is a contestant
        /// called NOOR unless the saves have one, and no screen is up.
        bool fromTheStart = false;
        Language language = Language::k_english;
        std::uint32_t seed = 1;
        /// Where saves are kept; by default a fresh folder.
        std::string home;
        /// Where the archives are; by default those that the build made.
        std::string archives;
        /// Needed for `screenshot`.
        bool pictures = false;
        /// In place of the device that `pictures` chooses.
        MakeDevice makeDevice;
        /// In place of the sound device that plays nothing.
        MakeSound makeSound;
        bool quiet = true;
        Threading threading = Threading::k_stepped;
    };

    GameRun() : GameRun(Options()) {}
    explicit GameRun(const Options& options);

    using ApplicationDriver::run;
    /// The time on the game's clock, in milliseconds.
    using FContext::now;

    VLVOOnlineUserInterface& application() const { return getApplication(); }
    platform::HeadlessWindow& headlessWindow() const { return dynamic_cast<platform::HeadlessWindow&>(window()); }
    VLVOModel& model() const { return application().model(); }

    /// Shows a screen, without the loading screen, and returns when it takes input.
    FScreen& show(ScreenId id);
    /// The same with a class of the caller's in the place of the screen that has that id.
    template <class Screen>
    Screen& show(ScreenId id)
    {
        service<FScreenModule>().factory().addScreen<Screen>(id);
        return dynamic_cast<Screen&>(show(id));
    }

    /// Shows another screen in the place of the current one, which lives on for as long as the handle does, so that a
    /// test can see what leaving did to it.
    FHandle<FScreen> leaveFor(ScreenId next);

    /// Draws what is on screen now. No time passes.
    Bitmap takePicture();
    /// The same, into a PNG file.
    void screenshot(const std::string& path);

private:
    void loadAtOnce();

    /// With real threads, this lets the caller look at the game between frames.
    std::unique_lock<FSceneLock> m_sceneLock;
};

/// Runs until the game on `screen` has filed its result, and gives it; a game that files none in time fails the test.
template <class Screen>
const GameResult& resultOf(GameRun& game, const Screen& screen, int timeoutMs = 120'000)
{
    if (!game.runUntil([&screen] { return screen.result().has_value(); }, timeoutMs))
        throw std::runtime_error("The game filed no result in time");
    return *screen.result();
}

/// The first child of `parent` that is a `Widget`, for widgets that a screen makes without a name.
template <class Widget>
Widget& childOf(const FWidgetContainer& parent)
{
    for (const FHandle<FWidget>& child : parent.children()) {
        if (auto* found = dynamic_cast<Widget*>(child.get()))
            return *found;
    }
    throw std::logic_error("No such child");
}

/// Every child of `parent` that is a `Widget`, in the order drawn.
template <class Widget>
std::vector<const Widget*> childrenOf(const FWidgetContainer& parent)
{
    std::vector<const Widget*> found;
    for (const FHandle<FWidget>& child : parent.children())
        if (const auto* widget = dynamic_cast<const Widget*>(child.get()))
            found.push_back(widget);
    return found;
}

/// How many pixels two pictures of the same size differ in.
int pixelsApart(const Bitmap& one, const Bitmap& other);

/// How far apart two colours are: the differences of their red, green and blue, added up.
inline int colorDistance(FColor one, FColor other)
{
    return std::abs(one.r - other.r) + std::abs(one.g - other.g) + std::abs(one.b - other.b);
}
