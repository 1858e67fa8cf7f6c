#include "game/model/Money.h"
#include "game/model/players/Roster.h"
#include "game/model/storage/CheckedFile.h"
#include "game_harness/ShutterDevice.h"
#include "robot/Robot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

/// A home whose save holds so many contestants, each with every item won, the first of them the current one.
void saveRoster(const TemporaryFolder& home, std::size_t count, int winnings)
{
    Roster roster;
    for (std::size_t made = 0; made < count; ++made) {
        const FHandle<Profile> player = roster.createProfile();
        player->setName(made % 2 == 0 ? L"WWWWWWWW" : L"MMMMMMMM");
        player->addWinnings(winnings);
        player->updateBests();
        std::vector<UnlockRecord> everything;
        for (const Sex sex : {Sex::k_female, Sex::k_male})
            for (const ItemCategory category : k_itemCategories)
                for (int item = 0; item < k_itemsPerCategory; ++item)
                    everything.push_back({.sex = sex, .category = category, .item = item});
        player->addUnlockedItems(everything);
        roster.addProfile(player);
    }
    roster.setCurrentProfile(roster.profiles().front());
    CheckedFile(home.path("VLVOOnlineSave")).write(roster);
}

} // namespace

// A player of many years whose winnings have stopped at the greatest amount wins a game once more: the money goes
// nowhere, as it should, and the robot's check of what each result pays takes that as right.
TEST(LongHistory, AWinPaysNothingMoreOnceTheWinningsStopAtTheGreatestAmount)
{
    const TemporaryFolder home;
    saveRoster(home, 1, k_greatestAmount);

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

// With as many contestants as the roster holds, the hub offers no new one, and the robot's tour of it goes on.
TEST(LongHistory, TheHubsTourPassesOverTheNewContestantOfAFullRoster)
{
    const TemporaryFolder home;
    saveRoster(home, Roster::k_mostProfiles, k_greatestAmount);
    Robot robot({.goal = Goal::k_hub, .seed = 22021, .home = home.path()},
                [] { return std::make_unique<ShutterDevice>(); });
    EXPECT_NO_THROW(robot.play());
    EXPECT_EQ(robot.game().model().roster().profiles().size(), Roster::k_mostProfiles);
}
