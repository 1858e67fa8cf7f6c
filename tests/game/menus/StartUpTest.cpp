#include "framework/ui/screen/FScreen.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

TEST(StartUp, TheSplashIgnoresPressesWaitsWhileMinimisedAndLoadsTheGameForTheHub)
{
    GameRun game({.fromTheStart = true});
    service<FScreenModule>().factory().addScreen<FScreen>(k_screenHub);
    game.waitForScreen(k_screenSplash);
    game.click(FPoint{400, 300});
    game.send({platform::WindowEvent::k_minimized});
    game.advance(20'000);
    game.send({platform::WindowEvent::k_restored});
    game.advance(14'000);
    EXPECT_EQ(game.application().currentScreenId(), k_screenSplash);

    game.waitForScreen(k_screenHub, 2000);
    EXPECT_GT(game.model().products().productCount(), 0);
    EXPECT_TRUE(game.application().flags().firstRun);
}

TEST(StartUp, TheLoadingAndTitleScreensPassOnByThemselves)
{
    GameRun game;
    game.run([&] { game.application().goToScreen(k_screenTitle); });
    game.waitForScreen(k_screenSplash, 1000);
    EXPECT_TRUE(game.application().flags().loadingDone);
}
