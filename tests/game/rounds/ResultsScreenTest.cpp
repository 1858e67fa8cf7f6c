#include "game/rounds/results/ResultsScreen.h"

#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

namespace {

struct Standings : testing::Test {
    /// Walks a multiplayer show up to that state.
    ResultsScreen& show(VLVOModel::GamePhase phase, std::initializer_list<int> winnings)
    {
        while (players.size() < winnings.size())
            players.push_back(game.model().roster().createProfile());
        game.model().startMultiShow(players);
        for (std::size_t seat = 0; seat < players.size(); ++seat) {
            players[seat]->setName(L"Seat " + std::to_wstring(seat));
            players[seat]->addWinnings(winnings.begin()[seat]);
        }
        while (game.model().currentPhase() != phase)
            game.model().nextGamePhase();
        return dynamic_cast<ResultsScreen&>(game.show(k_screenResults));
    }

    GameRun game;
    ProfileList players;
};

} // namespace

TEST_F(Standings, TheInterimCountLeavesTheProfilesAloneAndLeadsToTheWheel)
{
    show(VLVOModel::GamePhase::k_multiResults, {4200, 0, 7350});
    ASSERT_TRUE(game.runUntil(
        [&] {
            EXPECT_EQ(players[2]->lifetimeWinnings(), 7350);
            return game.model().currentScreen() == k_screenGrandDial;
        },
        60'000));
    EXPECT_EQ(game.model().show().finalists, ProfileList{players[2]});
}

TEST_F(Standings, TheEndNamesTheWinnerAndOffersAnotherShow)
{
    ResultsScreen& screen = show(VLVOModel::GamePhase::k_multiEnd, {25, 12});
    ASSERT_TRUE(game.runUntil([&] { return screen.m_buttonPanel->isVisible(); }, 60'000));
    EXPECT_EQ(textOf(screen.m_winnerName->getText()), L"SEAT 0");
    // Two stand in the middle.
    EXPECT_EQ(screen.m_placePictures[1]->getImage(), screen.m_placeImages[0]);
    EXPECT_EQ(screen.m_placePictures[2]->getImage(), screen.m_placeImages[1]);

    // Asked to say it again, the host closes once more after a beat, and the buttons come back.
    DialogueBox& box = *screen.dialogueBox();
    ASSERT_TRUE(game.runUntil([&] { return !box.isTyping() && !box.isWaiting(); }, 30'000));
    game.run([&] {
        screen.m_buttonPanel->setVisible(false);
        screen.repeatClosingLine();
    });
    game.advance(900);
    EXPECT_FALSE(screen.m_buttonPanel->isVisible());
    EXPECT_FALSE(box.isTyping());
    game.advance(200);
    EXPECT_TRUE(screen.m_buttonPanel->isVisible());
    EXPECT_TRUE(box.isTyping());
    game.run([&] { box.finishText(); });
    const std::wstring_view said = box.typedText();
    EXPECT_TRUE(said == textOf(screen.m_closingLines[0].text) || said == textOf(screen.m_closingLines[1].text));

    game.click(*screen.m_playAgain);
    game.waitForScreen(k_screenBiddersBench);
    EXPECT_EQ(game.model().show().contestants, players);
}
