#include "engine/animation/AGController.h"
#include "engine/scene/AGBackground.h"
#include "game/model/GameLog.h"
#include "game/rounds/granddial/GrandDial3DScreen.h"
#include "game/rounds/granddial/GrandDialStageWidget.h"
#include "game/widgets/ContestantPanel.h"
#include "game_harness/GameRun.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "support/Changes.h"
#include "support/RecordingSoundOutput.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using testing::ElementsAre;
using testing::StartsWith;

constexpr int k_patienceMs = 60'000;

/// A wheel that is about to come to rest on that value.
WheelMotion stoppingOn(int value)
{
    for (float force = 8;; force += 0.01f) {
        WheelMotion wheel;
        wheel.throwWith(force);
        wheel.skipToStop();
        for (WheelMotion next = wheel; !next.step(GameRun::k_frameMs).stopped;)
            wheel = next;
        const float margin = WheelMotion::k_segmentAngle / 3;
        if (WheelMotion::scoreAt(wheel.angle() - margin) == value &&
            WheelMotion::scoreAt(wheel.angle() + margin) == value)
            return wheel;
    }
}

/// The enamel of a segment, which tells its kind of score apart.
std::string_view enamelAt(const Bitmap& picture, int x, int y)
{
    const FColor seen = picture.at(x, y);
    return seen.r > 180 ? (seen.b > 170 ? "cream" : "gold") : seen.r > seen.g ? "plum" : "teal";
}

std::string_view enamelOf(int value)
{
    return value == 100 ? "gold" : value == 5 || value == 15 ? "plum" : value % 10 ? "cream" : "teal";
}

} // namespace

/// Plays the round by the pointer, with a wheel that stops where it is told.
class WheelRun : public GameRun {
public:
    using GameRun::GameRun;

    /// Whoever has won most spins last.
    void begin(bool humanFirst = true)
    {
        for (const FHandle<Profile>& player : model().show().contestants)
            player->addWinnings(player->isHuman() == humanFirst ? 0 : 1);
        model().show().opening = OpeningKind::k_none;
        screen = &show<GrandDial3DScreen>(k_screenGrandDial);
    }

    /// A show's wheel, drawn from the camera that looks at the arrow, its flight over.
    void closeUpOnTheWheel()
    {
        model().startShow();
        begin();
        advance(1000);
        screen->m_viewportScene3D->setCamera(GrandDialStageWidget::k_cameraCloseUp);
        frame();
        screen->m_viewportScene3D->skipCameraToEnd();
    }

    WheelMotion& wheel() const { return screen->m_viewportScene3D->wheel(); }
    void waitFor(const std::function<bool()>& condition)
    {
        ASSERT_TRUE(runUntil(
            [&] {
                if (watch)
                    watch();
                return condition();
            },
            k_patienceMs));
    }
    void waitForGrab()
    {
        waitFor([&] { return screen->m_grabOffer->isVisible(); });
    }
    void pull() { drag({380, 150}, {380, 350}); }

    void computerSpins(int value)
    {
        waitFor([&] { return wheel().state() == WheelMotion::k_homing; });
        EXPECT_FALSE(screen->m_grabOffer->isVisible());
        click(FPoint{400, 300});
        wheel() = stoppingOn(value);
        frame(3);
    }
    void humanSpins(int value)
    {
        waitForGrab();
        pull();
        computerSpins(value);
    }
    void choose(const FButton& button)
    {
        waitFor([&] { return button.isVisible(); });
        click(button);
    }
    const GameResult& result()
    {
        waitFor([&] { return screen->isFinished(); });
        return screen->result().value();
    }

    /// As after a computer's throw, which is left for the next human.
    void holdForce(float force)
    {
        run([&] { screen->m_force = force; });
    }
    float force() const { return screen->m_force; }

    /// Whether the contestant on the wheel has had a spin and been given, or has taken, a second.
    bool turnIsDecided() const { return screen->m_rules.current().done; }
    bool isHumanTurn() const { return screen->isHumanTurn(); }

    GrandDial3DScreen* screen = nullptr;
    /// Looked at in every frame that `waitFor` runs.
    std::function<void()> watch;
};

TEST(GrandDialScreen, TheWheelFollowsOnlyAHandThatHasGrabbedItAndWaitsForAPause)
{
    WheelRun game;
    game.model().startShow();
    game.begin();
    game.pull();
    game.waitForGrab();
    game.drag({100, 60}, {380, 350});
    EXPECT_EQ(game.wheel().angle(), 0);

    game.press({380, 150});
    game.movePointer({380, 420});
    EXPECT_NEAR(game.wheel().angle(), -WheelMotion::k_segmentAngle, 1e-4);
    EXPECT_EQ(game.application().cursorType(), CursorType::k_grab);
    game.release({380, 420});
    EXPECT_EQ(game.application().cursorType(), CursorType::k_pointer);

    game.click(*game.screen->m_pause);
    const float pausedAt = game.wheel().angle();
    game.advance(1000);
    game.click(*game.screen->m_resumeButton);
    EXPECT_NEAR(game.wheel().angle(), pausedAt, 0.1);
    EXPECT_EQ(game.wheel().state(), WheelMotion::k_homing);

    // After a stall the wheel goes on from where it was.
    const float stalledAt = game.wheel().angle();
    game.stall(1001);
    EXPECT_EQ(game.wheel().angle(), stalledAt);
    game.stall(1000);
    EXPECT_LT(game.wheel().angle(), stalledAt - 0.1f);

    game.click(FPoint{700, 100});
    EXPECT_EQ(game.wheel().state(), WheelMotion::k_braking);
    EXPECT_EQ(game.screen->m_viewportScene3D->currentCamera(), GrandDialStageWidget::k_cameraCloseUp);
}

/// A thrown wheel clicks once for each peg that it passes, and each click plays the arrow's flick from its start, once
/// and ten times as fast; the studio sees the throw, and the close view comes as the wheel begins to brake and goes
/// when the wheel is put back.
TEST(GrandDialScreen, EachPegClicksAndFlicksTheArrowAndTheCloseViewComesWithTheBraking)
{
    WheelRun game;
    game.model().startShow();
    game.begin();
    GrandDialStageWidget& stage = *game.screen->m_viewportScene3D;
    const AGController& flick = stage.background()->controller();
    constexpr float k_flickFramesPerMs = AGController::k_framesPerMs * 10;
    const float flickMs = flick.lastFrame() / k_flickFramesPerMs;
    ASSERT_GT(flickMs, GameRun::k_frameMs);
    game.waitForGrab();
    EXPECT_EQ(flick.frame(), 0) << "no peg has been passed";
    EXPECT_EQ(flick.state(), AGController::k_playing);

    const auto lastEffect = [&] { return game.application().sound().lastEffect(); };
    // A sound that the wheel never plays, to tell a click in the frame after it.
    const auto playMark = [&] {
        game.run([&] { game.application().sound().playSoundEffect(game.screen->m_overSound); });
    };
    int clicks = 0;
    std::int64_t lastClickAt = game.now();
    for (int frame = 0; frame < 2000 && (frame == 0 || game.wheel().state() != WheelMotion::k_still); ++frame) {
        playMark();
        if (frame == 0) {
            game.pull();
            EXPECT_EQ(game.application().crowd().applauseLevel(), 0) << "the applause holds its breath";
        } else {
            game.frame();
        }
        if (lastEffect() == game.screen->m_pegSound) {
            ++clicks;
            lastClickAt = game.now();
            EXPECT_FLOAT_EQ(flick.frame(), GameRun::k_frameMs * k_flickFramesPerMs) << frame;
        } else if (game.now() - lastClickAt > flickMs + GameRun::k_frameMs) {
            EXPECT_EQ(flick.state(), AGController::k_ended) << frame;
        }
        EXPECT_EQ(stage.currentCamera(), game.wheel().state() == WheelMotion::k_homing
                                             ? GrandDialStageWidget::k_cameraStudio
                                             : GrandDialStageWidget::k_cameraCloseUp)
            << frame;
    }
    ASSERT_EQ(game.wheel().state(), WheelMotion::k_still);
    EXPECT_EQ(clicks, static_cast<int>(-game.wheel().angle() / WheelMotion::k_segmentAngle) + 1);

    game.run([&] { stage.resetWheel(); });
    EXPECT_EQ(stage.currentCamera(), GrandDialStageWidget::k_cameraStudio);
}

/// Waiting on the wheel, clapping a first lead, thinking over a second spin, and sinking past a hundred.
TEST(GrandDialScreen, TheContestantsMoodFollowsTheirTurn)
{
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "spins again" : "stays");
        WheelRun game;
        game.model().startShow();
        game.begin();
        const ContestantWidget& contestant = game.screen->contestantPanel()->contestant();
        std::vector<Mood> moods;
        game.watch = [&] { noteChange(moods, contestant.mood()); };
        game.humanSpins(70);
        game.choose(again ? *game.screen->m_spinAgain : *game.screen->m_stay);
        if (again) {
            game.humanSpins(35);
            game.waitFor([&] { return contestant.mood() == k_moodLoseSmall; });
            EXPECT_THAT(moods, ElementsAre(k_moodIdle, k_moodAnticipation, k_moodClap, k_moodThink, k_moodIdle,
                                           k_moodAnticipation, k_moodLoseSmall));
        } else {
            // While the host hails the first leader.
            const std::int64_t until = game.now() + 1000;
            game.waitFor([&] { return game.now() >= until; });
            EXPECT_THAT(moods, ElementsAre(k_moodIdle, k_moodAnticipation, k_moodClap, k_moodThink, k_moodIdle));
        }
    }
}

TEST(GrandDialScreen, OnlyASecondSpinCutShortHearsAboutIt)
{
    WheelRun game;
    game.model().startShow();
    game.begin();
    const DialogueBox& box = *game.screen->dialogueBox();
    const auto hearsCutShort = [&] {
        game.waitFor([&] { return !box.isTyping(); });
        return std::ranges::any_of(game.screen->m_cutShortLines, [&](const SpokenLine& line) {
            return box.typedText() == textOf(game.application().expandPlaceholders(line.text));
        });
    };
    const auto cutShort = [&] {
        game.waitForGrab();
        game.pull();
        game.waitFor([&] { return game.wheel().state() == WheelMotion::k_homing; });
        game.click(FPoint{400, 300});
        game.frame(2);
    };

    cutShort();
    EXPECT_FALSE(hearsCutShort());
    game.wheel() = stoppingOn(30);
    game.choose(*game.screen->m_spinAgain);
    cutShort();
    EXPECT_TRUE(hearsCutShort());
    // The wheel is already braking: a second press is not a second cut.
    game.run([&] { game.screen->dialogueBox()->clear(); });
    game.click(FPoint{400, 300});
    game.frame(2);
    EXPECT_FALSE(hearsCutShort());
}

TEST(GrandDialScreen, TheLogTellsEachThrowsForceWhetherDrawnOrHeldAndEachTotal)
{
    WheelRun game;
    std::vector<std::string> lines;
    setLogOutput([&](std::string_view line) {
        for (const std::string_view start : {"getRandomForce", "m_force", "m_arrow", "m_viewportScene3D", "m_screen"})
            if (line.starts_with(start))
                lines.emplace_back(line.substr(0, line.rfind(" [")));
    });
    gameLog.setActive(true);
    game.model().startShow();
    game.begin();
    // Short of the hardest that a human is given, and then that hardest, which is kept.
    game.holdForce(10.29f);
    game.humanSpins(30);
    game.choose(*game.screen->m_spinAgain);
    game.holdForce(10.3f);
    game.humanSpins(20);
    game.waitFor([&] { return lines.size() == 11; });
    setLogOutput({});
    gameLog.setActive(false);

    EXPECT_THAT(lines,
                ElementsAre(StartsWith("getRandomForce(): "), StartsWith("m_force_rand: "), "m_arrowRotationAngle: 0",
                            "m_arrowMoved: 0", "m_viewportScene3D->getCurrentScore(): 30",
                            "m_screen->m_GDplayer[m_screen->m_current]->m_score: 30", "m_force: 10.3",
                            "m_arrowRotationAngle: 0", "m_arrowMoved: 0", "m_viewportScene3D->getCurrentScore(): 20",
                            "m_screen->m_GDplayer[m_screen->m_current]->m_score: 50"));
    EXPECT_EQ(lines[0].substr(lines[0].find(": ")), lines[1].substr(lines[1].find(": ")));
}

TEST(GrandDialScreen, AWheelPlayedAloneIsNotWelcomedAsTheWayToTheFinal)
{
    for (const bool alone : {false, true}) {
        std::set<std::wstring> welcomes;
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            WheelRun game({.seed = seed});
            alone ? game.model().startMiniGame(k_screenGrandDial) : game.model().startShow();
            game.begin();
            const DialogueBox& box = *game.screen->dialogueBox();
            game.waitFor([&] { return !box.typedText().empty() && !box.isTyping(); });
            welcomes.emplace(box.typedText());
        }
        // A show draws either welcome; alone, only the one that speaks of no final.
        ASSERT_EQ(welcomes.size(), alone ? 1u : 2u);
        if (alone) {
            EXPECT_THAT(*welcomes.begin(), StartsWith(L"Welcome to the Grand Dial."));
        }
    }
}

TEST(GrandDialScreen, TheSegmentAtTheArrowHasTheEnamelOfItsScore)
{
    WheelRun game({.pictures = true});
    game.closeUpOnTheWheel();
    for (const int value : WheelMotion::k_segmentValues) {
        game.wheel() = stoppingOn(value);
        game.frame(2);
        EXPECT_EQ(enamelAt(game.takePicture(), 388, 262), enamelOf(value)) << value;
    }
}

TEST(GrandDialScreen, TheArrowPointsAtASegmentsEdgeJustWhereItsScoreChanges)
{
    WheelRun game({.pictures = true});
    game.closeUpOnTheWheel();
    // A pull of 270 pixels turns the wheel back by one segment; 40 of them are a seventh of one.
    constexpr int k_pullPerSegment = 270;
    constexpr int k_aside = 40;
    const auto turnTo = [&](int pull) {
        game.wheel() = WheelMotion{};
        game.wheel().drag(pull);
        game.frame(2);
        return game.takePicture();
    };
    // The row of the arrow's tip, the middle of its red.
    const Bitmap still = turnTo(0);
    std::vector<int> redRows;
    for (int y = 200; y < 330; ++y)
        if (const FColor seen = still.at(352, y); seen.r > 200 && seen.g < 120)
            redRows.push_back(y);
    ASSERT_FALSE(redRows.empty());
    const int tip = (redRows.front() + redRows.back()) / 2;

    // Across the wrap too, from the 5 back to the 100.
    for (const int edge : {1, 4, 10, 20}) {
        SCOPED_TRACE(edge);
        const Bitmap on = turnTo(edge * k_pullPerSegment);
        ASSERT_NEAR(game.wheel().angle(), -static_cast<float>(edge) * WheelMotion::k_segmentAngle, 1e-4);
        // The dark line between two segments lies across the tip.
        std::vector<int> lineRows;
        for (int y = tip - 8; y <= tip + 8; ++y)
            if (const FColor seen = on.at(388, y); seen.r < 130 && seen.b < 40)
                lineRows.push_back(y);
        ASSERT_FALSE(lineRows.empty());
        EXPECT_LE(std::abs((lineRows.front() + lineRows.back()) / 2 - tip), 1);
        for (const int pull : {edge * k_pullPerSegment - k_aside, edge * k_pullPerSegment + k_aside}) {
            const Bitmap aside = turnTo(pull);
            EXPECT_EQ(enamelAt(aside, 388, tip), enamelOf(game.wheel().getCurrentScore())) << pull;
        }
    }
}

TEST(GrandDialScreen, AHundredAndItsBonusArePaidOnceAndSaved)
{
    const TemporaryFolder home;
    {
        WheelRun game({.home = home.path()});
        game.model().startSingleShow();
        game.begin();
        game.humanSpins(60);
        game.choose(*game.screen->m_spinAgain);
        game.humanSpins(40);
        const auto mood = [&] { return game.screen->contestantPanel()->contestant().mood(); };
        // The hundred's counter runs at once, the bonus's two seconds after the wheel has been read.
        game.waitFor([&] { return game.screen->m_counterBoard->isVisible(); });
        EXPECT_EQ(mood(), k_moodWinSmall);
        for (const int value : {50, 20, 90, 90})
            game.computerSpins(value);
        // Put back for the bonus, so that it clicks from its first peg.
        game.waitForGrab();
        EXPECT_EQ(game.wheel().angle(), 0);
        game.humanSpins(15);
        const auto stopped = game.now();
        game.waitFor([&] { return mood() == k_moodWinBig; });
        EXPECT_NEAR(game.now() - stopped, 2000, 3 * GameRun::k_frameMs);
        game.waitFor([&] { return game.screen->m_counterBoard->isVisible(); });
        EXPECT_NEAR(game.now() - stopped, 4000, 3 * GameRun::k_frameMs);

        EXPECT_EQ(game.result().grade, Grade::k_win);
        EXPECT_THAT(game.result().cash, ElementsAre(1000, 10'000));
        EXPECT_THAT(game.result().figures, ElementsAre(60, 40, 50, 20, 90, 90, 15));
        EXPECT_TRUE(game.model().show().humanWonWheel);
        EXPECT_THAT(game.model().show().finalists, ElementsAre(game.model().humanPlayer()));
        game.waitFor([&] { return !game.application().isInputEnabled(); });
    }
    const GameRun again({.home = home.path()});
    EXPECT_EQ(again.model().humanPlayer()->lifetimeWinnings(), 11'000);
}

TEST(GrandDialScreen, TheScoreBoardShowsTheLeadWithTwoDigitsOrThree)
{
    for (const auto& [value, board] : {std::pair{5, L"05"}, {100, L"100"}}) {
        WheelRun game;
        game.model().startSingleShow();
        game.begin();
        game.humanSpins(value);
        if (value < GrandDialRules::k_limit)
            game.choose(*game.screen->m_stay);
        game.waitFor([&] { return game.wheel().state() == WheelMotion::k_easing; });

        EXPECT_TRUE(game.screen->m_scoreBoard->isVisible()) << value;
        EXPECT_EQ(textOf(game.screen->m_scoreLabel->getText()), board);
    }
}

TEST(GrandDialScreen, ComputersThatStayLeaveTheHumanATurnAndALossClearsAnOldWin)
{
    WheelRun game;
    game.model().startSingleShow();
    game.model().show().humanWonWheel = true;
    game.begin(false);
    // The host's comment on a total: the first at the top claps, a later one smiles, one behind claps on.
    const auto expectMood = [&](Mood mood) {
        EXPECT_TRUE(game.runUntil([&] { return game.screen->contestantPanel()->contestant().mood() == mood; }, 500));
    };
    game.computerSpins(70);
    expectMood(k_moodClap);
    game.computerSpins(80);
    expectMood(k_moodWinSmall);
    game.humanSpins(20);
    expectMood(k_moodClap);
    game.humanSpins(30);

    EXPECT_EQ(game.result().grade, Grade::k_loss);
    EXPECT_EQ(game.result().player, game.model().humanPlayer());
    EXPECT_FALSE(game.model().show().humanWonWheel);
    // Only a lost single show takes the panel away.
    EXPECT_TRUE(game.screen->contestantPanel()->isVisible());
}

/// A single show lost at the wheel goes straight on to the end-of-show panel, which says so itself, so the host is not
/// left halfway through a line behind it; a season's loss still has his word for it.
TEST(GrandDialScreen, AShowLostAtTheWheelLeavesNoLineHalfTypedBehindTheEndOfShowPanel)
{
    for (const bool season : {false, true}) {
        SCOPED_TRACE(season);
        WheelRun game;
        season ? game.model().startSingleShow() : game.model().startShow();
        game.begin(false);
        game.computerSpins(70);
        game.computerSpins(80);
        game.humanSpins(20);
        game.humanSpins(30);
        ASSERT_EQ(game.result().grade, Grade::k_loss);
        const DialogueBox& box = *game.screen->dialogueBox();
        if (season) {
            game.waitFor([&] { return !box.isTyping(); });
            EXPECT_EQ(box.typedText(), textOf(game.screen->m_lostText));
            continue;
        }
        game.waitFor([&] { return game.screen->m_endPanel->isVisible(); });
        EXPECT_FALSE(box.isTyping());
    }
}

/// Then it waits three quarters of a second more, with the studio in view, before it winds the wheel up.
TEST(GrandDialScreen, AComputerOnFiveThinksTwoAndAHalfSecondsBeforeItsSecondSpin)
{
    WheelRun game;
    game.model().startSingleShow();
    game.begin(false);
    GrandDial3DScreen& screen = *game.screen;
    const GrandDialStageWidget& stage = *screen.m_viewportScene3D;
    // Five is under any mark that a computer stays on, so it spins again.
    game.computerSpins(5);
    game.waitFor([&] { return game.turnIsDecided(); });
    EXPECT_FALSE(game.isHumanTurn());
    EXPECT_NE(stage.currentCamera(), GrandDialStageWidget::k_cameraStudio);
    const std::int64_t decided = game.now();
    game.waitFor([&] { return stage.currentCamera() == GrandDialStageWidget::k_cameraStudio; });
    EXPECT_NEAR(game.now() - decided, 2500, GameRun::k_frameMs);
    const std::int64_t studio = game.now();
    game.waitFor([&] { return game.wheel().state() == WheelMotion::k_easing; });
    EXPECT_NEAR(game.now() - studio, 750, GameRun::k_frameMs);
}

TEST(GrandDialScreen, OneShowEndsWhenTheHumanGoesOverOrIsOvertaken)
{
    for (const bool goesOver : {true, false}) {
        WheelRun game;
        game.model().startShow();
        game.begin();
        game.humanSpins(70);
        game.choose(goesOver ? *game.screen->m_spinAgain : *game.screen->m_stay);
        EffectsHeard heard(game.application().sound());
        game.watch = [&] { heard.look(); };
        goesOver ? game.humanSpins(75) : game.computerSpins(75);

        // Half a second after the loss the panel goes, and half a second later so does the round.
        game.waitFor([&] { return game.screen->result().has_value(); });
        const auto lost = game.now();
        game.waitFor([&] { return !game.screen->contestantPanel()->isVisible(); });
        EXPECT_NEAR(game.now() - lost, 500, 2 * GameRun::k_frameMs);
        game.waitFor([&] { return game.screen->isFinished(); });
        EXPECT_NEAR(game.now() - lost, 1000, 2 * GameRun::k_frameMs);
        EXPECT_FALSE(game.result().won);
        // The board tells the score that won, not the one that was beaten.
        EXPECT_EQ(textOf(game.screen->m_scoreLabel->getText()), goesOver ? L"00" : L"75");
        game.waitFor([&] { return game.screen->m_endPromptLabel->isVisible(); });
        // Going over has a sound of its own.
        EXPECT_EQ(heard.contains(game.screen->m_overSound), goesOver);
    }
}

namespace {

/// Four friends at the wheel, the first of them through to the final already.
ProfileList beginAmongFourFriends(WheelRun& game)
{
    ProfileList friends;
    for (int id = 1; id <= 4; ++id)
        friends.push_back(makeHandle<Profile>(true, id));
    game.model().startMultiShow(friends);
    game.model().addFinalist(friends[0]);
    game.begin();
    return friends;
}

} // namespace

TEST(GrandDialScreen, FriendsPlayOnPastOneWhoGoesOverAndSpinOffForTheFinal)
{
    WheelRun game;
    const ProfileList friends = beginAmongFourFriends(game);

    game.humanSpins(90);
    game.choose(*game.screen->m_spinAgain);
    game.humanSpins(90);
    for (int tied = 0; tied < 2; ++tied) {
        game.humanSpins(65);
        game.choose(*game.screen->m_stay);
    }
    game.humanSpins(100);
    game.humanSpins(95);

    EXPECT_EQ(game.result().grade, Grade::k_neutral);
    EXPECT_EQ(game.result().total(), 0);
    EXPECT_THAT(game.model().show().finalists, ElementsAre(friends[0], friends[2]));
}

TEST(GrandDialScreen, AmongFriendsEachIsPaidForTheirOwnHundredAndTheResultHoldsTheWinnersAlone)
{
    WheelRun game;
    const ProfileList friends = beginAmongFourFriends(game);

    game.humanSpins(100);
    game.humanSpins(100);
    game.humanSpins(50);
    game.humanSpins(30);
    // The spin-off of the two hundreds, from a wheel put back.
    game.waitForGrab();
    EXPECT_EQ(game.wheel().angle(), 0);
    game.humanSpins(30);
    game.humanSpins(50);

    EXPECT_EQ(game.result().player, friends[2]);
    EXPECT_THAT(game.result().cash, ElementsAre(1000));
    EXPECT_EQ(friends[1]->showWinnings(), 1000);
    EXPECT_EQ(friends[2]->showWinnings(), 1000);
    EXPECT_EQ(friends[3]->showWinnings(), 0);
}

TEST(GrandDialScreen, TheHintsOfTheSecondSpinStandClearOfTheContestantAndTheEdges)
{
    constexpr int k_margin = 8;
    for (const Language language : {Language::k_english, Language::k_french}) {
        WheelRun game({.language = language});
        game.model().startSingleShow();
        game.begin();
        game.humanSpins(40);
        game.waitFor([&] { return game.screen->m_stay->isVisible(); });
        game.click(*game.screen->m_replayPopups);
        game.advance(2500);

        GrandDial3DScreen& screen = *game.screen;
        ASSERT_EQ(screen.popups().size(), 2u);
        EXPECT_TRUE(hintsStandClear(screen, {screen.m_spinAgain.get(), screen.m_stay.get()})) << int(language);
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << int(language);
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_totalBadge.get()})) << int(language);
        for (const auto& [hint, button] : {std::pair{screen.popups()[0], screen.m_spinAgain.get()},
                                           std::pair{screen.popups()[1], screen.m_stay.get()}}) {
            const FRect rect = hint->getRect();
            EXPECT_GE(rect.left, k_margin) << int(language);
            EXPECT_LE(rect.right, k_screenSize.width - k_margin) << int(language);
            EXPECT_TRUE(button->screenRect().contains(pointedAt(*hint))) << button->describe();
        }
    }
}

/// Before its throw a computer winds the wheel back by one segment or by two, and lets it settle there.
TEST(GrandDialScreen, AComputerWindsTheWheelBackByOneSegmentOrTwo)
{
    std::set<long> windUps;
    for (std::uint32_t seed = 1; seed <= 10 && windUps.size() < 2; ++seed) {
        WheelRun game({.seed = seed});
        game.model().startSingleShow();
        game.begin(false);
        float before = 0;
        std::optional<float> from;
        game.watch = [&] {
            if (!from && game.wheel().state() == WheelMotion::k_easing)
                from = before;
            before = game.wheel().angle();
        };
        game.waitFor([&] { return from && game.wheel().state() != WheelMotion::k_easing; });
        const float back = game.wheel().angle() - *from;
        const long segments = std::lround(back / WheelMotion::k_segmentAngle);
        windUps.insert(segments);
        EXPECT_NEAR(back, static_cast<float>(segments) * WheelMotion::k_segmentAngle, 0.005) << seed;
    }
    EXPECT_EQ(windUps, (std::set<long>{1, 2}));
}

/// The applause falls silent as the wheel is thrown and builds again over three seconds for each unit of force, as the
/// wheel runs down; a lead is cheered for five seconds.
TEST(GrandDialScreen, TheApplauseHoldsItsBreathForTheThrowAndCheersALead)
{
    WheelRun game({.makeSound = [] { return std::make_unique<RecordingSoundOutput>(); }});
    game.model().startShow();
    game.begin();
    const Crowd& crowd = game.application().crowd();
    game.waitForGrab();
    game.pull();
    ASSERT_EQ(crowd.applauseLevel(), 0);
    // The crowd has taken a fifth of a second to hush.
    game.waitFor([&] { return crowd.applauseLevel() == Crowd::k_cheeringLevel; });
    const std::int64_t building = game.now();
    const float rise = game.force() * 3000 - 200;
    game.waitFor([&] { return applauseHeard(crowd) >= Crowd::k_cheeringLevel / 4; });
    EXPECT_NEAR(game.now() - building, rise / 4, 150);

    // The wheel stops on a lead; the cheer ebbs after a fifth of a second.
    game.waitFor([&] { return crowd.applauseLevel() == 0; });
    const std::int64_t ebbing = game.now();
    game.waitFor([&] { return applauseHeard(crowd) == 0; });
    EXPECT_NEAR(game.now() - ebbing, 4800, 150);
    EXPECT_TRUE(game.screen->m_spinAgain->isVisible());
}
