#include "game/rounds/final/FinalFaceoffScreen.h"

#include "game/avatar/Avatar.h"
#include "game/screen/ProductWidget.h"
#include "game/widgets/ContestantWidget.h"
#include "game/widgets/DigitDisplay.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

constexpr int k_longMs = 120'000;

class FinalFaceoffScreenTest : public testing::Test {
protected:
    explicit FinalFaceoffScreenTest(GameRun::Options options = {}) : game(options) {}

    void open()
    {
        game.model().show().opening = OpeningKind::k_none;
        screen = &game.show<FinalFaceoffScreen>(k_screenFinalFaceoff);
        // Read before the doors open: a package that has been shown lets its products go.
        for (std::size_t package = 0; package < m_values.size(); ++package) {
            const auto& first = screen->m_prizeShelf->children().at(3 * package);
            m_values[package] = dynamic_cast<ProductWidget&>(*first).product()->roundedPrice();
        }
    }

    /// The second player is a dollar ahead, and so decides.
    void openDuel()
    {
        game.model().startMultiShow({trailer, leader});
        leader->addWinnings(1);
        open();
    }

    int valueOf(std::size_t package) const { return m_values.at(package); }

    void decide(const FHandle<FButton>& button)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen->m_decisionDesk->isVisible(); }, k_longMs));
        game.click(*button);
    }

    void bid(int amount)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen->m_bidDesk->isVisible(); }, k_longMs));
        game.run([&] { dynamic_cast<DigitDisplay&>(*screen->m_bidDesk->children().back()).setValue(amount); });
        game.click(*screen->m_submitButton);
        game.frame();
    }

    void playOut()
    {
        ASSERT_TRUE(game.runUntil([&] { return !game.application().isInputEnabled(); }, k_longMs));
    }

    GameRun game;
    FHandle<Profile> trailer = makeHandle<Profile>(true, 101);
    FHandle<Profile> leader = makeHandle<Profile>(true, 102);
    FinalFaceoffScreen* screen = nullptr;
    std::array<int, 2> m_values{};
};

/// The same, drawn.
struct FinaleStage : FinalFaceoffScreenTest {
    FinaleStage() : FinalFaceoffScreenTest({.pictures = true}) {}
};

} // namespace

TEST_F(FinalFaceoffScreenTest, WhoPassesBidsSecondAndOnTheSecondPackage)
{
    openDuel();
    const int second = valueOf(1);
    decide(screen->m_passButton);
    bid(0);
    EXPECT_TRUE(screen->m_bidDesk->isVisible());
    bid(valueOf(0) + 1);
    bid(second - 251);
    playOut();
    EXPECT_EQ(leader->seasonWinnings(), 1 + second);
    EXPECT_EQ(trailer->seasonWinnings(), 0);
}

TEST_F(FinalFaceoffScreenTest, BetweenPlayersLevelOnWinningsTheSecondDecides)
{
    game.model().startMultiShow({trailer, leader});
    open();
    const int both = valueOf(0) + valueOf(1);
    decide(screen->m_keepButton);
    bid(valueOf(0));
    bid(99'999);
    playOut();
    EXPECT_EQ(leader->seasonWinnings(), both);
    EXPECT_EQ(trailer->seasonWinnings(), 0);
}

TEST_F(FinalFaceoffScreenTest, TwoHundredAndFiftyUnderWinsBothPackages)
{
    openDuel();
    const int both = valueOf(0) + valueOf(1);
    decide(screen->m_keepButton);
    bid(valueOf(0) - 251);
    bid(valueOf(1) - 250);
    ASSERT_TRUE(game.runUntil([&] { return screen->m_bothPackagesBanner->isVisible(); }, k_longMs));
    // Seven flashes, each followed by a beat without the banner, and only then does the show go on. The music goes on
    // under them, long after the fanfare has ended.
    const GameSound& sound = game.application().sound();
    const auto isMusicHeard = [&] {
        return sound.musicChannel().trackSample() == screen->m_suspenseMusic && sound.musicChannel().trackVolume() > 0;
    };
    int flashes = 1;
    int ms = 0;
    bool wasMusicHeard = true;
    for (bool wasShown = true; !screen->isFinished() && ms < 20'000; ms += GameRun::k_frameMs) {
        game.frame();
        const bool shown = screen->m_bothPackagesBanner->isVisible();
        flashes += shown && !wasShown;
        wasShown = shown;
        wasMusicHeard = wasMusicHeard && (screen->isFinished() || isMusicHeard());
    }
    EXPECT_EQ(flashes, 7);
    EXPECT_NEAR(ms, 7 * (800 + 400), 3 * GameRun::k_frameMs);
    EXPECT_TRUE(wasMusicHeard);
    playOut();
    EXPECT_EQ(leader->seasonWinnings(), 1);
    EXPECT_EQ(trailer->seasonWinnings(), both);
}

TEST_F(FinalFaceoffScreenTest, TwoPlayersWhoTieAreBothPaid)
{
    openDuel();
    const std::array values{valueOf(0), valueOf(1)};
    decide(screen->m_keepButton);
    bid(values[0] - 700);
    bid(values[1] - 700);
    playOut();
    EXPECT_EQ(leader->seasonWinnings(), 1 + values[0]);
    EXPECT_EQ(trailer->seasonWinnings(), values[1]);
}

TEST_F(FinalFaceoffScreenTest, WhenBothAreOverNobodyIsPaidAndTheOneWhoDecidedHasTheLoss)
{
    openDuel();
    decide(screen->m_keepButton);
    bid(99'999);
    bid(99'999);
    ASSERT_TRUE(game.runUntil([&] { return screen->isFinished(); }, k_longMs));
    const GameResult& result = screen->result().value();
    EXPECT_EQ(result.grade, Grade::k_loss);
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.player, leader);
    EXPECT_TRUE(result.prizes.empty());
    playOut();
    EXPECT_EQ(leader->seasonWinnings(), 1);
    EXPECT_EQ(trailer->seasonWinnings(), 0);
}

TEST_F(FinalFaceoffScreenTest, InASeasonTheWheelsWinnerDecidesAndALossIsTheirs)
{
    const FHandle<Profile> player = game.model().humanPlayer();
    game.model().startSingleShow();
    game.model().addFinalist(player);
    open();
    decide(screen->m_keepButton);
    bid(99'999);
    playOut();
    EXPECT_EQ(player->statistics(k_screenFinalFaceoff).loseCount, 1);
    EXPECT_EQ(player->seasonWinnings(), 0);
}

TEST_F(FinalFaceoffScreenTest, InOneShowAnExactBidIsPaidWhoeverDecides)
{
    const FHandle<Profile> player = game.model().humanPlayer();
    game.model().startShow();
    game.model().addFinalist(player);
    open();
    const int both = valueOf(0) + valueOf(1);
    const std::size_t seat = game.model().show().finalists.front() == player ? 0 : 1;
    if (seat == 0)
        decide(screen->m_keepButton);
    ASSERT_TRUE(game.runUntil([&] { return screen->m_bidDesk->isVisible(); }, k_longMs));
    bid(valueOf(textOf(screen->m_packageLabels[seat]->getText()) == textOf(screen->m_packageNames[0]) ? 0 : 1));
    // The host has no gap to tell.
    const std::wstring exact(textOf(screen->m_exactLine.text));
    EXPECT_TRUE(game.runUntil([&] { return screen->dialogueBox()->typedText() == exact; }, k_longMs));
    EXPECT_TRUE(game.runUntil([&] { return screen->m_endPromptLabel->isVisible(); }, k_longMs));
    EXPECT_EQ(player->showWinnings(), both);
}

TEST_F(FinalFaceoffScreenTest, TwoComputersPlayItOutWithoutAnybodysHelp)
{
    game.model().startSingleShow();
    for (const FHandle<Profile>& contestant : game.model().show().contestants)
        if (!contestant->isHuman() && game.model().show().finalists.size() < 2)
            game.model().addFinalist(contestant);
    open();
    bool asked = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            asked = asked || screen->m_decisionDesk->isVisible() || screen->m_bidDesk->isVisible();
            return screen->isFinished();
        },
        k_longMs));
    EXPECT_FALSE(asked);
    EXPECT_FALSE(screen->result()->player->isHuman());
    EXPECT_EQ(game.model().humanPlayer()->statistics(k_screenFinalFaceoff).loseCount, 0);
}

TEST_F(FinalFaceoffScreenTest, EachValueComesTwoAndAHalfSecondsAfterItsBidIsRecalled)
{
    openDuel();
    decide(screen->m_keepButton);
    bid(valueOf(0) - 100);
    bid(valueOf(1) - 100);
    // The leader's bid is recalled first, then the trailer's, each in a line typed in a second; each value follows.
    const DialogueBox& box = *screen->dialogueBox();
    for (int recall = 0; recall < 2; ++recall) {
        ASSERT_TRUE(game.runUntil(
            [&] {
                const std::wstring said(textOf(game.application().expandPlaceholders(screen->m_valueLine.text)));
                return box.isTyping() && !box.typedText().empty() && said.starts_with(box.typedText());
            },
            k_longMs));
        const std::int64_t recalled = game.now() - GameRun::k_frameMs;
        // The host reads the value out: a sum of money where the name stood.
        ASSERT_TRUE(game.runUntil([&] { return box.typedText().starts_with(L"$"); }, 10'000));
        // Its first character is typed within 50 ms, and seen at the next frame.
        EXPECT_GE(game.now() - recalled, 2500);
        EXPECT_LE(game.now() - recalled, 2500 + 50 + 2 * GameRun::k_frameMs);
    }
}

TEST_F(FinalFaceoffScreenTest, TheHostAndTheFinalistsMarkEachOutcome)
{
    const struct {
        const char* name;
        int trailerUnder;
        int leaderUnder;
        const SpokenLine FinalFaceoffScreen::*line;
        Mood trailerMood;
        Mood leaderMood;
        /// Unless the banner flashes, the show goes on to a run of ticks.
        int ticks;
    } cases[] = {
        {"one package", 251, -1, &FinalFaceoffScreen::m_wonLine, k_moodWinBig, k_moodLoseSmall, 20},
        {"both packages", 3000, 250, &FinalFaceoffScreen::m_wonBothLine, k_moodLoseSmall, k_moodWinBig, 0},
        {"both over", -1, -1, &FinalFaceoffScreen::m_lostLine, k_moodLoseBig, k_moodLoseBig, 20},
    };
    for (const auto& [name, trailerUnder, leaderUnder, line, trailerMood, leaderMood, ticks] : cases) {
        SCOPED_TRACE(name);
        game.model().startMultiShow({trailer, leader});
        leader->addWinnings(1);
        open();
        std::vector<const ContestantWidget*> finalists;
        for (const FHandle<FWidget>& child : screen->m_stage->children())
            if (const auto* finalist = dynamic_cast<const ContestantWidget*>(child.get()))
                finalists.push_back(finalist);
        ASSERT_EQ(finalists.size(), 2u);
        decide(screen->m_keepButton);
        bid(valueOf(0) - trailerUnder);
        bid(valueOf(1) - leaderUnder);
        const int ticksBefore = game.application().sound().ticksPlayed();
        const std::wstring said(textOf(game.application().expandPlaceholders((screen->*line).text)));
        // The name tags go just before the outcome; enough of its line is then soon typed to tell it from the others.
        ASSERT_TRUE(game.runUntil([&] { return !screen->m_nameTagLayer->isVisible(); }, k_longMs));
        bool heard = false;
        game.runUntil(
            [&] {
                const std::wstring_view typed = screen->dialogueBox()->typedText();
                return heard = typed.size() >= std::min<std::size_t>(said.size(), 20) && said.starts_with(typed);
            },
            2000);
        EXPECT_TRUE(heard);
        EXPECT_EQ(finalists[0]->mood(), trailerMood);
        EXPECT_EQ(finalists[1]->mood(), leaderMood);
        playOut();
        game.runUntil([&] { return !game.application().sound().isTicking(); }, k_longMs);
        EXPECT_EQ(game.application().sound().ticksPlayed() - ticksBefore, ticks);
    }
}

/// Each close-up shows the finalist of its stand and that stand's number, and nothing of the other; the whole stage
/// shows both.
TEST_F(FinaleStage, EachViewShowsItsOwnStandsNumberAndFinalist)
{
    openDuel();
    ASSERT_TRUE(game.runUntil([&] { return screen->m_decisionDesk->isVisible(); }, k_longMs));
    FinaleStageWidget& stage = *screen->m_stage;
    // Held still, so that only what the test changes changes, and with nothing over the stage.
    game.run([&] {
        game.application().setPaused(true);
        screen->m_decisionDesk->setVisible(false);
    });
    const std::vector<std::pair<std::function<void()>, std::array<bool, 2>>> views{
        {[&] { stage.showCloseUp(0); }, {true, false}},
        {[&] { stage.showCloseUp(1); }, {false, true}},
        {[&] { stage.showWholeStage(); }, {true, true}},
    };
    for (std::size_t view = 0; view < views.size(); ++view) {
        SCOPED_TRACE(view);
        const auto& [show, seen] = views[view];
        const auto pictureAfter = [&](const std::function<void()>& change) {
            game.run(change);
            game.frame(2);
            return game.takePicture();
        };
        const Bitmap bare = pictureAfter([&] {
            show();
            stage.clearStand(0);
            stage.clearStand(1);
        });
        for (const std::size_t stand : {0, 1}) {
            const Bitmap numbered =
                pictureAfter([&] { stage.setStandNumber(888888, stand, FinaleStageWidget::Padding::k_zeros); });
            EXPECT_EQ(pixelsApart(numbered, bare) > 0, seen[stand]) << "the number of stand " << stand;
            const Bitmap gone = pictureAfter([&] { stage.avatar(stand)->hide(); });
            EXPECT_EQ(pixelsApart(gone, numbered) > 0, seen[stand]) << "the finalist of stand " << stand;
            pictureAfter([&] {
                stage.avatar(stand)->show();
                stage.clearStand(stand);
            });
        }
    }
}
