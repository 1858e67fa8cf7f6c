#include "game/rounds/results/ResultsScreen.h"

#include "game/widgets/ContestantNamePlate.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ContestantWidget.h"
#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

namespace {

struct Standings : testing::Test {
    /// Walks a multiplayer show up to that state.
    ResultsScreen& show(VLVOModel::GamePhase phase, const std::vector<int>& winnings)
    {
        while (players.size() < winnings.size())
            players.push_back(game.model().roster().createProfile());
        game.model().startMultiShow(players);
        for (std::size_t seat = 0; seat < players.size(); ++seat) {
            players[seat]->setName(L"Seat " + std::to_wstring(seat));
            players[seat]->addWinnings(winnings[seat]);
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

/// Of two level at the top, the one the standings crown is the one who waits in the final, and the panel says so.
TEST_F(Standings, TheLeaderCrownedAmongEqualsIsTheOneSentToTheFinal)
{
    ResultsScreen& screen = show(VLVOModel::GamePhase::k_multiResults, {5000, 5000, 0});
    ASSERT_TRUE(game.runUntil([&] { return screen.contestantPanel()->isVisible(); }, 60'000));
    EXPECT_EQ(screen.m_placePictures[0]->getImage(), screen.m_placeImages[1]);
    EXPECT_EQ(screen.m_placePictures[1]->getImage(), screen.m_placeImages[0]);
    EXPECT_EQ(screen.contestantPanel()->contestant().getProfile(), players[1]);
    game.waitForScreen(k_screenGrandDial);
    EXPECT_EQ(game.model().show().finalists, ProfileList{players[1]});
}

/// Two level at the top both play the final, and the one whom the standings crown decides first there.
TEST_F(Standings, OfTwoLevelAtTheTopTheOneCrownedDecidesFirstInTheFinal)
{
    ResultsScreen& screen = show(VLVOModel::GamePhase::k_multiResults, {5000, 5000});
    ASSERT_TRUE(game.runUntil([&] { return screen.contestantPanel()->isVisible(); }, 60'000));
    EXPECT_EQ(screen.contestantPanel()->contestant().getProfile(), players[1]);

    auto& final = dynamic_cast<GameScreen&>(game.waitForScreen(k_screenFinalFaceoff, 60'000));
    // It stands aside and watches the first package.
    const ContestantWidget& decider = final.contestantPanel()->contestant();
    ASSERT_TRUE(game.runUntil([&] { return decider.isVisible(); }, 60'000));
    EXPECT_EQ(decider.getProfile(), players[1]);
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

    // The buttons go at once, though the screen is still drawn while the next one is made.
    FHandle<FScreen> results;
    game.run([&] { results = game.application().getScreen(k_screenResults); });
    game.click(*screen.m_playAgain);
    EXPECT_FALSE(screen.m_buttonPanel->isVisible());
    game.waitForScreen(k_screenBiddersBench);
    EXPECT_EQ(game.model().show().contestants, players);
}

struct EachCount : Standings, testing::WithParamInterface<bool> {};

// Over the standings' own music and a tick for each step of the count, the end pops its banner with the winner's
// name, wherever they sit; the interim count pops its own banner instead, and hands over to the leader alone, who
// claps on the panel as the bench goes.
TEST_P(EachCount, PopsItsOwnBannerOverItsMusicAndTicks)
{
    const bool interim = GetParam();
    ResultsScreen& screen =
        show(interim ? VLVOModel::GamePhase::k_multiResults : VLVOModel::GamePhase::k_multiEnd, {12, 25});
    bool ticked = false;
    bool interimBanner = false;
    bool finalBanner = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            ticked = ticked || game.application().sound().lastEffect() == screen.m_countSound;
            interimBanner = interimBanner || screen.m_interimBanner->isVisible();
            finalBanner = finalBanner || screen.m_finalBanner->isVisible();
            EXPECT_EQ(game.application().sound().musicChannel().trackSample(), screen.m_standingsMusic);
            return interim ? screen.contestantPanel()->isVisible() : screen.m_buttonPanel->isVisible();
        },
        60'000));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(interimBanner, interim);
    EXPECT_EQ(finalBanner, !interim);
    if (interim) {
        EXPECT_FALSE(screen.m_nameTags->isVisible());
        EXPECT_EQ(screen.contestantPanel()->contestant().getProfile(), players[1]);
        EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodClap);
    } else {
        EXPECT_EQ(textOf(screen.m_winnerName->getText()), L"SEAT 1");
    }
}

INSTANTIATE_TEST_SUITE_P(InterimAndEnd, EachCount, testing::Bool(),
                         [](const auto& test) { return test.param ? "Interim" : "End"; });

TEST_F(Standings, LeavingAfterTheEndSaysGoodbyeBeforeTheHubAndStartsNoOtherShow)
{
    ResultsScreen& screen = show(VLVOModel::GamePhase::k_multiEnd, {25, 12});
    ASSERT_TRUE(game.runUntil([&] { return screen.m_buttonPanel->isVisible(); }, 60'000));
    DialogueBox& box = *screen.dialogueBox();
    ASSERT_TRUE(game.runUntil([&] { return !box.isTyping() && !box.isWaiting(); }, 30'000));

    game.click(*screen.m_leaveShow);
    EXPECT_FALSE(screen.m_buttonPanel->isVisible());
    game.run([&] { box.finishText(); });
    EXPECT_EQ(box.typedText(), textOf(screen.m_goodbyeLine.text));
    EXPECT_EQ(game.model().currentScreen(), k_screenResults);
    game.waitForScreen(k_screenHub);
    EXPECT_EQ(players[0]->lifetimeWinnings(), 25);
    EXPECT_EQ(players[1]->lifetimeWinnings(), 12);
}

namespace {

struct Opening {
    const char* name;
    VLVOModel::GamePhase phase;
    std::vector<int> winnings;
    const FText ResultsScreen::*text;
};

// Told by its name: gtest would otherwise show the case's bytes, padding and all.
void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

// Of two players both play the final; of more, only the leader goes there at once.
const Opening k_openings[] = {
    {"InterimOfTwo", VLVOModel::GamePhase::k_multiResults, {4200, 7350}, &ResultsScreen::m_interimDuelText},
    {"InterimOfThree", VLVOModel::GamePhase::k_multiResults, {4200, 0, 7350}, &ResultsScreen::m_interimText},
    {"End", VLVOModel::GamePhase::k_multiEnd, {25, 12}, &ResultsScreen::m_finalText},
};

class OpeningLine : public Standings, public testing::WithParamInterface<Opening> {};

} // namespace

TEST_P(OpeningLine, TellsWhatTheStandingsMeanForThisShow)
{
    const Opening& opening = GetParam();
    ResultsScreen& screen = show(opening.phase, opening.winnings);
    DialogueBox& box = *screen.dialogueBox();
    game.run([&] { box.finishText(); });
    EXPECT_EQ(box.typedText(), textOf(screen.*opening.text));
}

INSTANTIATE_TEST_SUITE_P(All, OpeningLine, testing::ValuesIn(k_openings),
                         [](const auto& test) { return test.param.name; });

TEST_F(Standings, TheCountStartsAfterTheOpeningAndTheTagsAndTicksTenTimesASecond)
{
    const auto opened = game.now();
    ResultsScreen& screen = show(VLVOModel::GamePhase::k_multiEnd, {25, 12});
    const std::vector<const ContestantWidget*> rows = childrenOf<ContestantWidget>(*screen.m_nameTags);
    ASSERT_EQ(rows.size(), 2u);
    const auto shown = [&](int amount) { return rows[0]->namePlate().amount() == amount; };

    // Two and a half seconds of opening, a second for each name tag, and a beat before the first tick.
    ASSERT_TRUE(game.runUntil([&] { return shown(1); }, 30'000));
    const auto firstTick = game.now();
    EXPECT_NEAR(firstTick - opened, 2500 + 2 * 1000 + 1000, 3 * GameRun::k_frameMs);
    ASSERT_TRUE(game.runUntil([&] { return shown(10); }, 30'000));
    EXPECT_NEAR(game.now() - firstTick, 9 * 100, 2 * GameRun::k_frameMs);

    // The winner rejoices for three seconds.
    ASSERT_TRUE(game.runUntil([&] { return rows[0]->mood() == k_moodWinBig; }, 30'000));
    const auto rejoiced = game.now();
    ASSERT_TRUE(game.runUntil([&] { return rows[0]->mood() != k_moodWinBig; }, 30'000));
    EXPECT_NEAR(game.now() - rejoiced, 3000, 2 * GameRun::k_frameMs);
}

/// The glow swells for 900 ms, slowly at first, dies away as long, and the light goes out; it runs once.
TEST_F(Standings, TheGlowSwellsDiesAwayAndGoesOutOnce)
{
    ResultsScreen& screen = show(VLVOModel::GamePhase::k_multiEnd, {25, 12});
    const FImage& light = *screen.m_winnerHighlight;
    game.run([&] { screen.glowNameTag(); });
    const std::int64_t start = game.now();
    game.advance(450);
    EXPECT_TRUE(light.isVisible());
    EXPECT_GT(light.getAlpha(), 0);
    EXPECT_LT(light.getAlpha(), 255 / 2);
    ASSERT_TRUE(game.runUntil([&] { return light.getAlpha() == 255; }, 2000));
    EXPECT_NEAR(game.now() - start, 900, 2 * GameRun::k_frameMs);
    ASSERT_TRUE(game.runUntil([&] { return !light.isVisible(); }, 2000));
    EXPECT_NEAR(game.now() - start, 1800, 2 * GameRun::k_frameMs);
    EXPECT_EQ(light.getAlpha(), 0);

    game.run([&] { screen.glowNameTag(); });
    game.advance(500);
    EXPECT_FALSE(light.isVisible());
}
