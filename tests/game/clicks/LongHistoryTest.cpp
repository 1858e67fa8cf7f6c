#include "game/model/Money.h"
#include "game/model/players/Roster.h"
#include "game/model/storage/CheckedFile.h"
#include "game_harness/ShutterDevice.h"
#include "robot/Robot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

// A player of many years whose winnings have stopped at the greatest amount wins a game once more: the money goes
// nowhere, as it should, and the robot's check of what each result pays takes that as right.
TEST(LongHistory, AWinPaysNothingMoreOnceTheWinningsStopAtTheGreatestAmount)
{
    const TemporaryFolder home;
    Roster roster;
    const FHandle<Profile> player = roster.createProfile();
    player->setName(L"WWWWWWWW");
    player->addWinnings(k_greatestAmount);
    roster.setCurrentProfile(player);
    CheckedFile(home.path("VLVOOnlineSave")).write(roster);

    Robot robot({.goal = Goal::k_screen,
                 .screen = k_screenStarling,
                 .skill = Skill::k_perfect,
                 .seed = 22020,
                 .home = home.path()},
                [] { return std::make_unique<ShutterDevice>(); });
    EXPECT_NO_THROW(robot.play());
    ASSERT_FALSE(robot.results().empty());
    EXPECT_TRUE(robot.results().back().won);
    EXPECT_EQ(robot.game().model().humanPlayer()->lifetimeWinnings(), k_greatestAmount);
}
