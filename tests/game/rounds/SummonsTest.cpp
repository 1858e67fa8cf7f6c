#include "engine/animation/AGSkin.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/scene/AGAvatar.h"
#include "engine/scene/AGBackground.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGModel.h"
#include "engine/scene/AGScene.h"
#include "framework/core/Hash.h"
#include "game/avatar/Avatar.h"
#include "game/rounds/summons/Summons3DScreen.h"
#include "game/widgets/PlayerWindow.h"
#include "game_harness/GameRun.h"
#include "support/Changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

TEST(Summons, RevealsTheStallsAndStartsTheShowThatWasAskedFor)
{
    GameRun game;
    game.model().show().mode = ShowMode::k_oneShow;
    auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
    game.advance(13'000);
    EXPECT_FALSE(screen.m_stage->showsContent());
    game.advance(1000);
    EXPECT_TRUE(screen.m_stage->showsContent());

    game.waitForScreen(k_screenBiddersBench);
    EXPECT_EQ(game.model().currentPhase(), VLVOModel::GamePhase::k_showBiddersBench);
    EXPECT_NE(game.application().cursorType(), CursorType::k_hidden);
}

TEST(Summons, TheStallsKeepTheirTimeWhileOutOfSight)
{
    GameRun game;
    game.model().show().mode = ShowMode::k_oneShow;
    auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
    const SummonsStageWidget& stage = *screen.m_stage;
    const auto flown = [&] { return stage.scene()->camera()->controller().time(); };
    game.advance(2000);
    const float early = flown();
    game.advance(2000);
    EXPECT_TRUE(stage.isVisible());
    EXPECT_FALSE(stage.showsContent());
    EXPECT_FALSE(screen.m_contestantName->isShownWithin(screen));
    EXPECT_GT(flown(), early) << "the stage stood still while hidden";
    EXPECT_FALSE(stage.avatar(0)->isActive());
    for (const FHandle<AGAvatar>& neighbour : stage.crowd())
        EXPECT_FALSE(neighbour->isActive());

    ASSERT_TRUE(game.runUntil([&] { return stage.showsContent(); }, 30'000));
    game.frame();
    EXPECT_TRUE(screen.m_contestantName->isShownWithin(screen));
    EXPECT_TRUE(stage.avatar(0)->isActive());
    for (const FHandle<AGAvatar>& neighbour : stage.crowd())
        EXPECT_TRUE(neighbour->isActive());
}

TEST(Summons, TheShadeFallsFiveSecondsAfterTheStallsComeUp)
{
    GameRun game;
    game.model().show().mode = ShowMode::k_oneShow;
    auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
    const PlayerWindow& shade = childOf<PlayerWindow>(screen);
    ASSERT_TRUE(game.runUntil([&] { return screen.m_stage->showsContent(); }, 30'000));
    EXPECT_FALSE(shade.isVisible());
    const std::int64_t stageUp = game.now();
    ASSERT_TRUE(game.runUntil([&] { return shade.isVisible(); }, 10'000));
    EXPECT_NEAR(game.now() - stageUp, 5000, ApplicationDriver::k_frameMs);
}

TEST(Summons, APauseHoldsTheCaptionsAndTheStage)
{
    GameRun game;
    game.model().show().mode = ShowMode::k_oneShow;
    auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
    const auto looks = [&] {
        std::vector<float> seen;
        for (std::size_t caption = 0; caption < screen.m_captionLabels.size(); ++caption) {
            seen.push_back(screen.m_captionLabels[caption]->getAlpha());
            seen.push_back(screen.m_captionPictures[caption]->getScale().x);
        }
        return seen;
    };
    // While the second caption grows.
    game.advance(5500);
    game.run([&] { game.application().setPaused(true); });
    game.frame();
    const std::vector<float> paused = looks();
    game.advance(20'000);
    EXPECT_EQ(looks(), paused);
    game.run([&] { game.application().setPaused(false); });
    game.frame();
    EXPECT_NE(looks(), paused);

    // The stage comes up some 13.7 seconds into the call-down.
    game.advance(7800);
    EXPECT_FALSE(screen.m_stage->showsContent());
    game.advance(700);
    EXPECT_TRUE(screen.m_stage->showsContent());
    EXPECT_EQ(game.application().currentScreenId(), k_screenSummons);
}

TEST(Summons, APressChangesNothingAndTheSeasonMovesOnOnce)
{
    for (const bool firstRun : {false, true}) {
        GameRun game;
        game.model().startSingleShow();
        game.model().humanPlayer()->addStrike();
        game.model().show().inProgress = true;
        game.application().flags().firstRun = firstRun;
        auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
        game.click(FPoint{400, 300});
        game.click(FPoint{400, 300});
        game.advance(3000);
        EXPECT_EQ(game.application().currentScreenId(), k_screenSummons);
        EXPECT_FALSE(screen.m_stage->showsContent());

        game.waitForScreen(k_screenBiddersBench, 60'000);
        EXPECT_EQ(game.model().humanPlayer()->strikes(), 1);
        EXPECT_FALSE(game.application().flags().firstRun);
    }
}

TEST(Summons, StartsNoShowForFriends)
{
    GameRun game;
    game.model().startMultiShow({game.model().humanPlayer(), game.model().roster().createProfile()});
    game.application().flags().firstRun = true;
    game.show(k_screenSummons);
    game.advance(30'000);
    game.click(FPoint{400, 300});
    game.advance(5000);

    EXPECT_EQ(game.application().currentScreenId(), k_screenSummons);
    EXPECT_EQ(game.model().show().mode, ShowMode::k_multiplayer);
    EXPECT_TRUE(game.application().flags().firstRun);
}

TEST(Summons, EveryNeighbourCanBeBuiltAndHasAPlaceOfItsOwn)
{
    GameRun game;
    // Enough visits to meet all eight, with every clip.
    std::set<std::string> clips;
    for (int visit = 0; visit < 12; ++visit) {
        const auto stage = makeHandle<SummonsStageWidget>();
        game.run([&] {
            stage->createScene();
            stage->placeAvatars();
        });
        std::set<float> places;
        for (const FHandle<AGAvatar>& neighbour : stage->crowd()) {
            places.insert(neighbour->rootMatrix().translation().x);
            // A neighbour moves as one of their own sex, as the rig's folder tells.
            const std::string& clip = neighbour->animation(AGAvatar::k_bodyLayer)->path();
            const std::string& rig = neighbour->skeleton()->path();
            EXPECT_EQ(clip.substr(clip.rfind('/') + 1, 3), rig.substr(rig.find("crowd/") + 6, 3)) << clip << " " << rig;
            clips.insert(clip.substr(clip.rfind('/') + 1));
        }
        EXPECT_EQ(places.size(), 5u);
    }
    EXPECT_EQ(clips, (std::set<std::string>{"chf_anim01.anm", "chf_anim02.anm", "chf_anim03.anm", "chm_anim01.anm",
                                            "chm_anim02.anm", "chm_anim03.anm"}));
}

/// The contestant and each neighbour are seen from when the stalls come up to the end of the camera's move.
TEST(Summons, EveryoneOnTheStallsIsSeenOnceTheyComeUp)
{
    GameRun game({.pictures = true});
    game.model().show().mode = ShowMode::k_oneShow;
    auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
    SummonsStageWidget& stage = *screen.m_stage;
    const std::vector<std::pair<std::string_view, std::function<void()>>> moments{
        {"coming up", [&] { ASSERT_TRUE(game.runUntil([&] { return stage.showsContent(); }, 30'000)); }},
        {"at the end of the camera's move", [&] { game.run([&] { stage.skipCameraToEnd(); }); }},
    };
    for (const auto& [moment, reach] : moments) {
        SCOPED_TRACE(moment);
        reach();
        game.frame(2);
        // Held still, so that only the figure that the test takes away changes.
        game.run([&] { game.application().setPaused(true); });
        game.frame(2);
        const Bitmap all = game.takePicture();
        std::vector<FHandle<AGAvatar>> figures = stage.crowd();
        figures.push_back(stage.avatar(0));
        for (std::size_t figure = 0; figure < figures.size(); ++figure) {
            game.run([&] { figures[figure]->hide(); });
            game.frame(2);
            const Bitmap without = game.takePicture();
            EXPECT_GT(pixelsApart(all, without), 0) << figure;
            game.run([&] { figures[figure]->show(); });
        }
        game.run([&] { game.application().setPaused(false); });
    }
}

/// The house swells as the screen comes and with each caption, most for the third, and ebbs between.
TEST(Summons, TheCrowdSwellsForEachCaptionMostForTheLast)
{
    GameRun game;
    game.model().show().mode = ShowMode::k_oneShow;
    const Crowd& crowd = game.application().crowd();
    std::vector<int> levels;
    const auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
    game.runUntil(
        [&] {
            noteChange(levels, crowd.applauseLevel());
            return screen.m_stage->showsContent();
        },
        30'000);
    EXPECT_EQ(levels, (std::vector{40, 16, 32, 8, 32, 8, 48, 8}));
}

/// The contestant cheers on their mark; the camera flies in from the start of its move at half its speed as the stalls
/// come up.
TEST(Summons, TheContestantCheersOnTheirMarkAsTheCameraComesInSlowly)
{
    GameRun game;
    game.model().show().mode = ShowMode::k_oneShow;
    auto& screen = dynamic_cast<Summons3DScreen&>(game.show(k_screenSummons));
    const SummonsStageWidget& stage = *screen.m_stage;
    ASSERT_TRUE(game.runUntil([&] { return stage.showsContent(); }, 30'000));
    const AGController& flight = stage.scene()->camera()->controller();
    const float start = flight.time();
    EXPECT_LE(start, GameRun::k_frameMs);
    game.advance(400);
    EXPECT_NEAR(flight.time() - start, 200, GameRun::k_frameMs);

    const AGAvatar& contestant = *stage.avatar(0);
    const FHandle<AGModel> mark = stage.background()->findModel(hashName("database/stage/summons/avatarposition.mdl"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(contestant.rootMatrix().translation(), mark->localMatrix().translation());
    // Beside themselves with joy, over and over.
    EXPECT_EQ(stage.avatar(0)->currentKind(), k_animWinBig);
    EXPECT_EQ(contestant.controller(AGAvatar::k_bodyLayer).playMode(), AGController::k_loop);
}
