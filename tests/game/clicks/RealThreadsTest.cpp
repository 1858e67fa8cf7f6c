#include "game_harness/ShutterDevice.h"
#include "robot/Robot.h"

#include <gtest/gtest.h>

// On the real threads the bench marks a turn as a human's at once, while it moves the bid panel to the bidder's desk
// and shows it through the main thread's queue. The robot dials where the panel stands, having checked that a press
// there reaches it: between its looks the panel must stand where the game will hand a press on. Four friends take the
// panel from desk to desk, through rebids too; the play ends as the first round of bidding does.
TEST(RealThreads, EveryDialAtTheBenchReachesTheBidInput)
{
    for (const std::uint32_t seed : {5964U, 5965U, 5966U}) {
        Robot robot({.goal = Goal::k_multiplayer, .players = 4, .skill = Skill::k_poor, .seed = seed, .threads = true},
                    [] { return std::make_unique<ShutterDevice>(); });
        GameRun& game = robot.game();
        bool hasBid = false;
        robot.setWatcher([&] {
            const bool atBench = game.application().currentScreenId() == k_screenBiddersBench;
            if (hasBid && !atBench)
                robot.finish();
            hasBid = hasBid || atBench;
        });
        EXPECT_NO_THROW(robot.play()) << seed;
        EXPECT_TRUE(hasBid) << seed;
    }
}
