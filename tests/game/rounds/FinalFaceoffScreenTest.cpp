#include "game/rounds/final/FinalFaceoffScreen.h"

#include "engine/animation/AGController.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGScene.h"
#include "game/avatar/Avatar.h"
#include "game/screen/ProductWidget.h"
#include "game/widgets/ContestantWidget.h"
#include "game/widgets/DigitDisplay.h"
#include "game_harness/GameRun.h"

#include <fmt/core.h>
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

    /// The screen drawn once `change` has had two frames to show.
    Bitmap pictureAfter(const std::function<void()>& change)
    {
        game.run(change);
        game.frame(2);
        return game.takePicture();
    }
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
        const std::vector<const ContestantWidget*> finalists = childrenOf<ContestantWidget>(*screen->m_stage);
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

/// Who passes shrugs for four seconds; each finalist thinks hard while asked to bid, with the view on their stand, and
/// idles once it is told; after each bid the view goes back to the second finalist's stand. At the reveal each waits
/// until the difference comes, well within the five seconds that the wait may last, then smiles for three seconds when
/// under or frowns for two when over; then six of joy for the winner and three of a frown for the other.
TEST_F(FinalFaceoffScreenTest, EachFinalistsMoodsAndTheViewFollowTheRound)
{
    openDuel();
    // Held, since they are watched a little beyond the end of the round.
    std::vector<FHandle<const ContestantWidget>> finalists;
    for (const FHandle<FWidget>& child : screen->m_stage->children())
        if (auto finalist = std::dynamic_pointer_cast<const ContestantWidget>(child))
            finalists.push_back(std::move(finalist));
    ASSERT_EQ(finalists.size(), 2u);
    // Each mood as it came, with how long it was held.
    std::array<std::vector<std::pair<Mood, std::int64_t>>, 2> moods;
    std::array<std::int64_t, 2> since{};
    const auto watch = [&] {
        for (std::size_t finalist = 0; finalist < 2; ++finalist) {
            if (moods[finalist].empty() || moods[finalist].back().first != finalists[finalist]->mood()) {
                if (!moods[finalist].empty())
                    moods[finalist].back().second = game.now() - since[finalist];
                moods[finalist].emplace_back(finalists[finalist]->mood(), 0);
                since[finalist] = game.now();
            }
        }
        return false;
    };
    const auto runFor = [&](int milliseconds) {
        const std::int64_t until = game.now() + milliseconds;
        game.runUntil([&] { return watch() || game.now() >= until; }, k_longMs);
    };
    game.runUntil([&] { return watch() || screen->m_decisionDesk->isVisible(); }, k_longMs);
    game.click(*screen->m_passButton);
    // The second finalist bids first, on the first package, from the stand of the first camera.
    for (const auto& [package, under, stand] : {std::tuple{0, 10, 0}, {1, -1, 1}}) {
        game.runUntil([&] { return watch() || screen->m_bidDesk->isVisible(); }, k_longMs);
        EXPECT_EQ(screen->m_stage->currentCamera(), stand);
        bid(valueOf(package) - under);
        // Two seconds until the bid is told, two more until the view moves.
        runFor(4000 + 2 * GameRun::k_frameMs);
        EXPECT_EQ(screen->m_stage->currentCamera(), 0u);
    }
    game.runUntil([&] { return watch() || !game.application().isInputEnabled(); }, k_longMs);
    runFor(7000);

    // Untimed moods last as long as the host's lines; the frame of the harness is the tolerance of the rest.
    const auto matches = [&](std::size_t finalist, const std::vector<std::pair<Mood, std::int64_t>>& expected) {
        const auto& seen = moods[finalist];
        if (seen.size() != expected.size())
            return false;
        for (std::size_t held = 0; held < seen.size(); ++held)
            if (seen[held].first != expected[held].first ||
                (expected[held].second && std::abs(seen[held].second - expected[held].second) > 2 * GameRun::k_frameMs))
                return false;
        return true;
    };
    const auto shown = [&](std::size_t finalist) {
        std::string text;
        for (const auto& [mood, ms] : moods[finalist])
            text += fmt::format("{}:{} ", static_cast<int>(mood), ms);
        return text;
    };
    EXPECT_TRUE(matches(0, {{k_moodIdle, 0},
                            {k_moodPass, 4000},
                            {k_moodIdle, 0},
                            {k_moodThinkHard, 0},
                            {k_moodIdle, 0},
                            {k_moodAnticipation, 0},
                            {k_moodLoseSmall, 2000},
                            {k_moodIdle, 0},
                            {k_moodLoseSmall, 3000},
                            {k_moodIdle, 0}}))
        << shown(0);
    EXPECT_TRUE(matches(1, {{k_moodIdle, 0},
                            {k_moodThinkHard, 0},
                            {k_moodIdle, 0},
                            {k_moodAnticipation, 0},
                            {k_moodWinSmall, 3000},
                            {k_moodIdle, 0},
                            {k_moodWinBig, 6000},
                            {k_moodIdle, 0}}))
        << shown(1);
}

/// The round opens on the whole stage and comes back to it for the outcome, each time held where its camera starts.
TEST_F(FinalFaceoffScreenTest, TheWholeStageIsHeldOnItsFirstFrameAtTheOpeningAndAtTheOutcome)
{
    openDuel();
    const FinaleStageWidget& stage = *screen->m_stage;
    const auto heldOnTheWholeStage = [&] {
        return stage.currentCamera() == 0 && stage.scene()->camera()->controller().frame() == 0;
    };
    // While the packages are shown.
    game.advance(5000);
    EXPECT_TRUE(heldOnTheWholeStage());
    decide(screen->m_keepButton);
    bid(valueOf(0) - 100);
    bid(valueOf(1) - 100);
    ASSERT_TRUE(game.runUntil([&] { return screen->result().has_value(); }, k_longMs));
    game.advance(1000);
    EXPECT_TRUE(heldOnTheWholeStage());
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

/// The stand of whoever bids reads 0, with zeros in front, as the entry opens, and then what they dial.
TEST_F(FinaleStage, TheBiddersStandReadsWhatIsDialledWithZerosInFront)
{
    openDuel();
    decide(screen->m_passButton);
    ASSERT_TRUE(game.runUntil([&] { return screen->m_bidDesk->isVisible(); }, k_longMs));
    FinaleStageWidget& stage = *screen->m_stage;
    // The second finalist bids first, from the stand of the first camera.
    constexpr std::size_t k_stand = 0;
    const Bitmap shown = pictureAfter([&] {
        game.application().setPaused(true);
        screen->m_bidDesk->setVisible(false);
        stage.showCloseUp(k_stand);
    });
    const Bitmap zero = pictureAfter([&] { stage.setStandNumber(0, k_stand, FinaleStageWidget::Padding::k_zeros); });
    EXPECT_EQ(pixelsApart(shown, zero), 0);
    const Bitmap blank = pictureAfter([&] { stage.clearStand(k_stand); });
    EXPECT_GT(pixelsApart(shown, blank), 0);

    // A press on the upper half of the last wheel dials 1.
    game.run([&] {
        game.application().setPaused(false);
        screen->m_bidDesk->setVisible(true);
    });
    const auto& entry = dynamic_cast<const DigitDisplay&>(*screen->m_bidDesk->children().back());
    const FRect last = entry.slot(entry.digitCount() - 1).screenRect();
    game.click(FPoint{last.center().x, last.top + last.height() / 4});
    ASSERT_EQ(entry.getValue(), 1);
    const Bitmap dialled = pictureAfter([&] {
        game.application().setPaused(true);
        screen->m_bidDesk->setVisible(false);
    });
    const Bitmap one = pictureAfter([&] { stage.setStandNumber(1, k_stand, FinaleStageWidget::Padding::k_zeros); });
    EXPECT_EQ(pixelsApart(dialled, one), 0);
    EXPECT_GT(pixelsApart(dialled, shown), 0);
}

/// Once both differences are told, a stand under its value reads the difference with blanks in front, and one over it
/// reads nothing.
TEST_F(FinaleStage, EachStandReadsItsDifferenceOrNothingWhenOver)
{
    openDuel();
    decide(screen->m_passButton);
    // The second finalist bids first, on the first package, at stand 0.
    constexpr int k_under = 37;
    bid(valueOf(0) - k_under);
    bid(valueOf(1) + 1);
    ASSERT_TRUE(game.runUntil([&] { return !screen->m_nameTagLayer->isVisible(); }, k_longMs));
    FinaleStageWidget& stage = *screen->m_stage;
    game.run([&] { game.application().setPaused(true); });
    struct Reading {
        std::size_t stand;
        std::function<void()> expected;
        std::function<void()> other;
    };
    const Reading readings[] = {
        {0, [&] { stage.setStandNumber(k_under, 0, FinaleStageWidget::Padding::k_blanks); },
         [&] { stage.setStandNumber(k_under, 0, FinaleStageWidget::Padding::k_zeros); }},
        {1, [&] { stage.clearStand(1); },
         [&] { stage.setStandNumber(valueOf(1), 1, FinaleStageWidget::Padding::k_zeros); }},
    };
    for (const auto& [stand, expected, other] : readings) {
        SCOPED_TRACE(stand);
        const Bitmap seen = pictureAfter([&] { stage.showCloseUp(stand); });
        const Bitmap written = pictureAfter(expected);
        EXPECT_EQ(pixelsApart(seen, written), 0);
        EXPECT_GT(pixelsApart(written, pictureAfter(other)), 0);
    }
}
