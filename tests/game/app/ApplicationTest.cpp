#include "framework/ui/Effects.h"
#include "framework/ui/screen/FScreen.h"
#include "game_harness/GameRun.h"
#include "platform/HeadlessWindow.h"

#include <gmock/gmock.h>

using platform::WindowEvent;

namespace {

struct TimerScreen final : FScreen {
    FHandle<FTimer> timer = makeEffect<FTimer>();
};

} // namespace

TEST(Application, ProfilesAndSettingsSurviveClosingTheWindow)
{
    const TemporaryFolder home;
    {
        GameRun game({.home = home.path()});
        game.model().humanPlayer()->addWinnings(1450);
        game.application().setVoiceVolume(20);
        game.application().setFullScreen(false);
        game.send({WindowEvent::k_closeRequested});
    }
    GameRun game({.home = home.path()});
    EXPECT_EQ(game.model().humanPlayer()->lifetimeWinnings(), 1450);
    EXPECT_EQ(game.application().settings().voiceVolume, 20);
    EXPECT_FALSE(game.application().settings().fullScreen);
}

TEST(Application, AFolderThatCannotBeWrittenIsReportedOnceAndPlayGoesOn)
{
    const TemporaryFolder home;
    home.write("file", "");
    GameRun game({.home = home.path("file/below")});
    game.application().saveProfile();
    game.application().saveParams();
    game.frame();
    EXPECT_THAT(dynamic_cast<platform::HeadlessDesktop&>(context().desktop()).errors,
                testing::ElementsAre(testing::HasSubstr("could not be saved")));
}

TEST(Application, TimersStandStillUntilEveryPauseHasEnded)
{
    GameRun game;
    auto& application = game.application();
    FTimer& timer = *game.show<TimerScreen>(k_screenTitle).timer;
    game.run([&] {
        timer.setPeriod(100);
        application.setPaused(true);
        application.setSuspended(true);
        application.setPaused(false);
        application.setPaused(false);
    });
    game.advance(1000);
    EXPECT_TRUE(timer.isRunning());

    application.setSuspended(false);
    game.advance(200);
    EXPECT_FALSE(timer.isRunning());
}
