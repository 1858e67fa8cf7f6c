#include "game/model/GameLog.h"
#include "game/rounds/bargain/BargainBarScreen.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

TEST(BargainBar, WelcomesAndStartsAndThenWaitsWithOneComplaint)
{
    GameRun game;
    std::vector<std::string> complaints;
    setLogOutput([&](std::string_view line) {
        if (line.find("Empty phase vector error!") != std::string_view::npos)
            complaints.emplace_back(line);
    });
    gameLog.setActive(true);
    game.model().startMiniGame(k_screenBargainBar);
    auto& screen = game.show<BargainBarScreen>(k_screenBargainBar);
    const DialogueBox& box = *screen.dialogueBox();
    const auto says = [&](const FText& text) {
        return game.runUntil([&] { return !box.isTyping() && box.typedText() == textOf(text); }, 60'000);
    };

    EXPECT_TRUE(says(screen.m_welcomeText));
    EXPECT_TRUE(complaints.empty());
    EXPECT_TRUE(says(screen.m_startedText));
    game.advance(30'000);
    setLogOutput({});
    gameLog.setActive(false);

    EXPECT_EQ(complaints.size(), 1u);
    EXPECT_EQ(box.typedText(), textOf(screen.m_startedText));
    EXPECT_FALSE(screen.isFinished());
    EXPECT_EQ(game.application().currentScreenId(), k_screenBargainBar);
}
