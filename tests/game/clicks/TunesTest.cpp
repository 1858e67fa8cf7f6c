#include "game/pricing/kestrel/Game_KestrelScreen.h"
#include "game/pricing/lapwing/Game_LapwingScreen.h"
#include "game/pricing/oriole/Game_OrioleScreen.h"
#include "game/pricing/osprey/Game_OspreyScreen.h"
#include "game/pricing/pipit/Game_PipitScreen.h"
#include "game_harness/ShutterDevice.h"
#include "robot/Robot.h"

#include <gtest/gtest.h>

namespace {

/// A game that has a tune of its own for its play, and how to find it on the screen.
struct OwnTune {
    const char* name;
    ScreenId screen;
    FHandle<FSample> (*tuneOf)(const FScreen&);
};

void PrintTo(const OwnTune& tune, std::ostream* out)
{
    *out << tune.name;
}

class TunesTest : public testing::TestWithParam<OwnTune> {};

} // namespace

// The games that have a tune of their own play it while the contestant plays: it is the music that the robot hears at
// some moment of a whole game, won or lost.
TEST_P(TunesTest, AGameWithATuneOfItsOwnPlaysIt)
{
    for (const Skill skill : {Skill::k_perfect, Skill::k_poor}) {
        Robot robot({.goal = Goal::k_screen, .screen = GetParam().screen, .skill = skill},
                    [] { return std::make_unique<ShutterDevice>(); });
        GameRun& game = robot.game();
        bool heard = false;
        robot.setWatcher([&] {
            if (game.application().currentScreenId() != GetParam().screen)
                return;
            const FHandle<FSample> tune = GetParam().tuneOf(*game.application().currentScreen());
            heard = heard || game.application().sound().musicChannel().trackSample() == tune;
        });
        robot.play();
        EXPECT_TRUE(heard) << (skill == Skill::k_perfect ? "won" : "lost");
    }
}

INSTANTIATE_TEST_SUITE_P(
    PricingGames, TunesTest,
    testing::Values(
        OwnTune{"Kestrel", k_screenKestrel,
                [](const FScreen& screen) { return dynamic_cast<const Game_KestrelScreen&>(screen).m_playMusic; }},
        OwnTune{"Osprey", k_screenOsprey,
                [](const FScreen& screen) { return dynamic_cast<const Game_OspreyScreen&>(screen).m_climbMusic; }},
        OwnTune{"Lapwing", k_screenLapwing,
                [](const FScreen& screen) { return dynamic_cast<const Game_LapwingScreen&>(screen).m_music; }},
        OwnTune{"Oriole", k_screenOriole,
                [](const FScreen& screen) { return dynamic_cast<const Game_OrioleScreen&>(screen).m_playMusic; }},
        OwnTune{"Pipit", k_screenPipit,
                [](const FScreen& screen) { return dynamic_cast<const Game_PipitScreen&>(screen).m_riseMusic; }}),
    [](const testing::TestParamInfo<OwnTune>& test) { return std::string(test.param.name); });
