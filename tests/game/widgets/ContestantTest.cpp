#include "engine/EngineCalls.h"
#include "framework/core/FString.h"
#include "game/app/Bank076HiddenLayer.h"
#include "game/avatar/Avatar.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game/model/GameLog.h"
#include "game/model/Money.h"
#include "game/model/Texts.h"
#include "game/widgets/AutoFontLabel.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/NinePatchPanel.h"
#include "game_harness/GameRun.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

class PanelScreen final : public Bank076HiddenLayer {
public:
    FHandle<ContestantPanel> panel = makeChild<ContestantPanel>(*this);
    FHandle<FWidgetContainer> chip = makeChild<FWidgetContainer>();
};

class ContestantTest : public testing::Test {
protected:
    ContestantTest()
    {
        game.run([&] { panel.setContestant(player); });
    }

    AnimationKind kind() const { return contestant.avatar()->currentKind(); }

    GameRun game;
    FHandle<Profile> player = game.model().humanPlayer();
    PanelScreen& screen = game.show<PanelScreen>(k_screenHub);
    ContestantPanel& panel = *screen.panel;
    ContestantWidget& contestant = panel.contestant();
    ContestantNamePlate& plate = panel.namePlate();
};

TEST_F(ContestantTest, AMoodThatIsActedOnceEndsInIdle)
{
    game.run([&] { contestant.setMood(k_moodLoseSmall); });
    EXPECT_EQ(kind(), k_animLoseSmall);
    ASSERT_TRUE(game.runUntil([&] { return contestant.mood() == k_moodIdle; }));
    EXPECT_EQ(kind(), k_animIdle);
}

TEST_F(ContestantTest, TheCrowdTakesTheLevelOfTheMoodThatIsLeftAndANumberPastTheMoodsActsNothing)
{
    using Range = Crowd::MurmurRange;
    const auto murmur = [&] { return game.application().crowd().murmurRange(); };
    game.run([&] { contestant.setMood(k_moodWinBig); });
    EXPECT_EQ(murmur(), (Range{16, 24}));
    EXPECT_EQ(kind(), k_animWinBig);
    game.run([&] { contestant.setMood(k_moodWinBig); });
    EXPECT_EQ(murmur(), (Range{36, 48}));

    constexpr auto k_noMood = static_cast<Mood>(12);
    game.run([&] { contestant.setMood(k_noMood); });
    EXPECT_EQ(contestant.mood(), k_noMood);
    EXPECT_EQ(kind(), k_animWinBig);
    game.run([&] { contestant.setMood(k_moodThink); });
    EXPECT_EQ(murmur(), (Range{16, 24}));
    EXPECT_EQ(kind(), k_animThink);

    game.run([&] { contestant.setMood(static_cast<Mood>(-1), 500, k_moodWinSmall); });
    EXPECT_EQ(murmur(), (Range{24, 36}));
    EXPECT_EQ(kind(), k_animThink);
    game.advance(600);
    EXPECT_EQ(murmur(), (Range{16, 24}));
    EXPECT_EQ(kind(), k_animWinSmall);

    // Unless it is told to follow, a timed mood leaves the crowd as it is.
    game.run([&] { contestant.setMood(k_moodWinBig, 500, k_moodThink, ContestantWidget::k_crowdStays); });
    EXPECT_EQ(murmur(), (Range{16, 24}));
    EXPECT_EQ(kind(), k_animWinBig);
}

TEST_F(ContestantTest, EachMoodActsItsKindOnceOrInALoopAndGivesTheCrowdItsLevel)
{
    using Range = Crowd::MurmurRange;
    struct Case {
        Mood mood;
        AnimationKind kind;
        AGController::PlayMode mode;
        Range crowd;
    };
    constexpr Range k_quiet{16, 24}, k_stirring{24, 36}, k_loud{36, 48};
    // In the order of the moods, in which no two that follow each other act the same kind.
    for (const auto& [mood, acted, mode, crowd] : {
             Case{k_moodThinkHard, k_animThink, AGController::k_loop, k_loud},
             {k_moodLoseBig, k_animLoseBig, AGController::k_loop, k_quiet},
             {k_moodWinBig, k_animWinBig, AGController::k_loop, k_loud},
             {k_moodIdle, k_animIdle, AGController::k_loop, k_quiet},
             {k_moodThink, k_animThink, AGController::k_loop, k_stirring},
             {k_moodLoseSmall, k_animLoseSmall, AGController::k_once, k_quiet},
             {k_moodWinSmall, k_animWinSmall, AGController::k_once, k_stirring},
             {k_moodWinMedium, k_animWinMedium, AGController::k_once, k_quiet},
             {k_moodWaiting, k_animIdle, AGController::k_loop, k_quiet},
             {k_moodAnticipation, k_animAnticipation, AGController::k_loop, k_loud},
             {k_moodClap, k_animClapHappy, AGController::k_loop, k_quiet},
             {k_moodPass, k_animPass, AGController::k_once, k_quiet},
         }) {
        game.run([&] { contestant.setMood(mood); });
        EXPECT_EQ(kind(), acted) << mood;
        const Avatar& figure = *contestant.avatar();
        EXPECT_TRUE(figure.animation(Avatar::k_nextBodyLayer)) << "crossfaded, " << mood;
        EXPECT_EQ(figure.controller(Avatar::k_nextBodyLayer).playMode(), mode) << mood;
        game.run([&] { contestant.setMood(mood); });
        EXPECT_EQ(game.application().crowd().murmurRange(), crowd) << mood;
    }
}

TEST_F(ContestantTest, ClappingIsSpedUpOrSlowedDownByAHundredthAtRandomUnlessItIsTimed)
{
    const AGController& clapping = contestant.avatar()->controller(Avatar::k_nextBodyLayer);
    std::set<float> speeds;
    for (int turn = 0; turn < 12; ++turn) {
        game.run([&] { contestant.setMood(k_moodClap); });
        speeds.insert(clapping.speed());
        game.run([&] { contestant.setMood(k_moodIdle); });
    }
    EXPECT_THAT(speeds, testing::ElementsAre(0.99f, 1.0f, 1.01f));

    for (int turn = 0; turn < 6; ++turn) {
        game.run([&] { contestant.setMood(k_moodClap, 1000, k_moodIdle); });
        EXPECT_EQ(clapping.speed(), 1.0f);
        game.run([&] { contestant.setMood(k_moodIdle); });
    }

    // Asked to clap again while it claps, it keeps its pace.
    game.run([&] { contestant.setMood(k_moodClap); });
    const float pace = clapping.speed();
    for (int turn = 0; turn < 6; ++turn) {
        game.run([&] { contestant.setMood(k_moodClap); });
        EXPECT_EQ(clapping.speed(), pace) << turn;
    }
}

TEST_F(ContestantTest, ATimedMoodAndItsFigureWaitOutAPause)
{
    game.run([&] { contestant.setMood(k_moodAnticipation, 3000, k_moodWinBig); });
    game.advance(2000);
    game.run([&] { game.application().setPaused(true); });
    const AGController& body = contestant.avatar()->controller(Avatar::k_bodyLayer);
    const float frame = body.frame();
    game.advance(5000);
    EXPECT_EQ(body.frame(), frame);
    EXPECT_EQ(kind(), k_animAnticipation);

    game.run([&] { game.application().setPaused(false); });
    game.advance(1100);
    EXPECT_EQ(kind(), k_animWinBig);
}

TEST_F(ContestantTest, ATimedMoodAskedForAgainTakesItsWholeTimeAgainAndTheLastNextMood)
{
    game.run([&] { contestant.setMood(k_moodAnticipation, 3000, k_moodWinBig); });
    game.advance(2000);
    game.run([&] { contestant.setMood(k_moodAnticipation, 3000, k_moodThink); });
    game.advance(2950);
    EXPECT_EQ(contestant.mood(), k_moodAnticipation);
    EXPECT_EQ(kind(), k_animAnticipation);
    game.advance(100);
    EXPECT_EQ(contestant.mood(), k_moodThink);
    EXPECT_EQ(kind(), k_animThink);
    game.advance(2000);
    EXPECT_EQ(contestant.mood(), k_moodThink);
}

TEST_F(ContestantTest, ThePlateAndTheFigureFollowTheProfile)
{
    player->addWinnings(1234);
    game.frame();
    EXPECT_EQ(plate.amount(), 1234);

    // What a game writes on the plate stays until the profile changes.
    game.run([&] { plate.setAmount(5); });
    game.frame();
    EXPECT_EQ(plate.amount(), 5);

    // A new look comes with the plate of the rank that the profile has reached.
    player->addWinnings(60'000);
    player->updateBests();
    player->updateRanking();
    ASSERT_EQ(player->tagColor(), 2);
    player->look.baseAvatar = AvatarRecord::baseAvatarFile(Sex::k_male, 3);
    ++player->lookRevision;
    game.frame();
    EXPECT_TRUE(contestant.avatar()->look().isMale());
    EXPECT_EQ(plate.tagColor(), 2);

    player->setName(L"Mireille");
    game.frame();
    EXPECT_EQ(plate.name(), L"MIREILLE");
}

TEST_F(ContestantTest, WhatThePlateHasNoLookForLeavesItAsItIs)
{
    const auto pictures = [&] {
        return std::pair{dynamic_cast<const FImage&>(*plate.getChild(0)).getImage(),
                         dynamic_cast<const FImage&>(*plate.getChild(1)).getImage()};
    };
    game.run([&] {
        plate.setTagColor(3);
        plate.setScaleForMode(ContestantNamePlate::k_nameTag);
    });
    const auto third = pictures();
    EXPECT_EQ(third, std::pair(screen.m_plateTags[3], screen.m_plateGlows[3]));
    // The first colour past the last tag, and one before the first.
    for (const int color : {static_cast<int>(std::ssize(screen.m_plateTags)), -1}) {
        game.run([&] {
            plate.setTagColor(color);
            plate.setScaleForMode(static_cast<ContestantNamePlate::DisplayMode>(color));
        });
        EXPECT_EQ(plate.tagColor(), color);
        EXPECT_EQ(pictures(), third) << color;
        EXPECT_FLOAT_EQ(plate.getScale().x, 1.2f);
    }
    game.run([&] { plate.setScaleForMode(ContestantNamePlate::k_normal); });
    EXPECT_FLOAT_EQ(plate.getScale().x, 1);

    game.run([&] { plate.showMarks(4); });
    EXPECT_EQ(plate.markCount(), 3);
    EXPECT_EQ(plate.markRectOnScreen(3), plate.markRectOnScreen(2));

    game.run([&] { plate.setColorFromProfile(*player); });
    EXPECT_EQ(plate.tagColor(), 0);
    game.model().show().mode = ShowMode::k_multiplayer;
    game.run([&] { plate.setColorFromProfile(*player); });
    EXPECT_EQ(plate.tagColor(), Profile::k_plainTagColor);
}

TEST_F(ContestantTest, MarksThatDoNotCountGiveWayToTheOrnamentAndComeBackAsTheyWere)
{
    // Each part of the plate is known by its picture.
    const auto shown = [&](const FHandle<FImage>& model) {
        const auto part = std::ranges::find(plate.children(), model->getImage(), [](const FHandle<FWidget>& child) {
            const auto* image = dynamic_cast<const FImage*>(child.get());
            return image ? image->getImage() : FHandle<FPixmap>();
        });
        return part != plate.children().end() && (*part)->isVisible() ? '1' : '0';
    };
    const auto parts = [&] {
        return std::string{shown(screen.m_plateMarks[0]), shown(screen.m_plateMarks[1]), shown(screen.m_plateMarks[2]),
                           shown(screen.m_plateOrnament)};
    };
    game.run([&] { plate.showMarks(2); });
    EXPECT_EQ(parts(), "1100");
    game.run([&] { plate.setMarksVisible(false); });
    EXPECT_EQ(parts(), "0001");
    game.run([&] { plate.setMarksVisible(true); });
    EXPECT_EQ(parts(), "1100");
}

TEST_F(ContestantTest, TheGlowSwellsAndDiesEvery1600Milliseconds)
{
    const FWidget& glow = *plate.getChild(1);
    ASSERT_TRUE(game.runUntil([&] { return glow.getAlpha() == 0; }));
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (const int alpha : {255, 0}) {
            game.advance(800);
            EXPECT_GT(glow.getAlpha(), 0);
            EXPECT_LT(glow.getAlpha(), 255);
            game.advance(800);
            EXPECT_EQ(glow.getAlpha(), alpha) << cycle;
        }
    }
}

TEST_F(ContestantTest, AFlashSwellsForTwoSecondsDiesInAnotherEightTenthsAndGoesOutWhenCancelled)
{
    const FWidget& flash = *plate.getChild(2);
    const auto between = [&] { return flash.getAlpha() > 0 && flash.getAlpha() < 255; };
    ASSERT_EQ(flash.getAlpha(), 0);
    game.run([&] { plate.flashStep(); });
    game.advance(1000);
    EXPECT_TRUE(between()) << flash.getAlpha();
    game.advance(1000);
    EXPECT_EQ(flash.getAlpha(), 255);
    game.advance(400);
    EXPECT_TRUE(between()) << flash.getAlpha();
    game.advance(400);
    EXPECT_EQ(flash.getAlpha(), 0);
    game.advance(2000);
    EXPECT_EQ(flash.getAlpha(), 0);

    // From its peak to nothing in 800 ms, to the frame.
    game.run([&] { plate.flashStep(); });
    ASSERT_TRUE(game.runUntil([&] { return flash.getAlpha() == 255; }));
    const std::int64_t peak = game.now();
    ASSERT_TRUE(game.runUntil([&] { return flash.getAlpha() == 0; }));
    EXPECT_EQ(game.now() - peak, 800);

    game.run([&] { plate.flashStep(); });
    game.advance(1000);
    game.run([&] { plate.cancelFlash(); });
    for (const int ms : {0, 500, 2000}) {
        game.advance(ms);
        EXPECT_EQ(flash.getAlpha(), 0) << ms;
    }
}

TEST_F(ContestantTest, AContestantWithoutAFigureKeepsItsMoodsAndActsOnlyOnceItHasOne)
{
    FHandle<ContestantWidget> nobody;
    game.run([&] {
        nobody = screen.makeChild<ContestantWidget>(screen, nullptr);
        nobody->setMood(k_moodWinBig);
        nobody->setMood(k_moodLoseSmall, 500, k_moodAnticipation);
    });
    game.advance(600);
    EXPECT_EQ(nobody->mood(), k_moodAnticipation);
    EXPECT_FALSE(nobody->avatar());
    EXPECT_FALSE(nobody->getSceneWidget()->isLoaded());

    game.run([&] { nobody->setProfile(player); });
    ASSERT_TRUE(nobody->avatar());
    EXPECT_EQ(nobody->avatar()->currentKind(), k_animIdle);
    game.run([&] { nobody->setMood(k_moodAnticipation); });
    EXPECT_EQ(nobody->avatar()->currentKind(), k_animAnticipation);
}

TEST_F(ContestantTest, AStageHandedToTheWidgetIsItsViewAndANewLookStandsInTheOldFiguresSlotAndPlace)
{
    const auto stage = screen.makeChild<AvatarSceneWidget>();
    FHandle<ContestantWidget> bidder;
    FHandle<Avatar> neighbour;
    FHandle<Avatar> old;
    constexpr FRect k_stageRect{100, 50, 500, 450};
    game.run([&] {
        stage->setRect(k_stageRect);
        stage->createScene();
        stage->setCamera(AvatarSceneWidget::k_cameraFace);
        bidder = screen.makeChild<ContestantWidget>(screen, player, ContestantWidget::k_onStage);
        EXPECT_FALSE(bidder->getSceneWidget());
        bidder->setSceneWidget(stage);
        neighbour = stage->createAvatar(0, AvatarRecord::defaultLook());
        bidder->createAvatar(*stage, 2);
        old = bidder->avatar();
        callEngineOnOwnerThread(old, &AGAvatar::setPosition, FVector3{40, 0, 10});
        bidder->placeView({0, 0, 10, 10});
    });
    EXPECT_EQ(bidder->getSceneWidget(), stage);
    EXPECT_EQ(stage->getRect(), k_stageRect);
    ASSERT_FALSE(old->look().isMale());

    player->look.baseAvatar = AvatarRecord::baseAvatarFile(Sex::k_male, 3);
    ++player->lookRevision;
    game.run([&] { bidder->refreshFromProfile(); });
    const FHandle<Avatar> figure = bidder->avatar();
    ASSERT_NE(figure, old);
    EXPECT_EQ(stage->avatar(2), figure);
    EXPECT_TRUE(figure->look().isMale());
    EXPECT_FALSE(old->isActive());
    EXPECT_EQ(figure->rootMatrix(), old->rootMatrix());
    EXPECT_EQ(figure->currentKind(), k_animIdle);
    EXPECT_EQ(stage->avatar(0), neighbour);
    EXPECT_EQ(stage->currentCamera(), AvatarSceneWidget::k_cameraFace);
    EXPECT_TRUE(stage->isVisible());

    // A widget with a view of its own lets it go, figure and all, for the stage.
    game.run([&] { contestant.setSceneWidget(stage); });
    EXPECT_EQ(contestant.getSceneWidget(), stage);
    EXPECT_FALSE(contestant.avatar());
    EXPECT_EQ(std::ranges::count_if(contestant.children(),
                                    [](const FHandle<FWidget>& child) {
                                        return dynamic_cast<const SceneWidget*>(child.get()) != nullptr;
                                    }),
              0);
    game.run([&] { bidder->releaseView(); });
    EXPECT_FALSE(bidder->getSceneWidget());
    EXPECT_EQ(stage->avatar(2), figure);
    EXPECT_EQ(stage->getParent(), &screen);
}

TEST_F(ContestantTest, OnAStageAMoodActedOnceHoldsItsEndAndAFigureMadeForTheStageStaysInItsMenuLoop)
{
    const auto stage = screen.makeChild<AvatarSceneWidget>();
    FHandle<ContestantWidget> bidder, host;
    game.run([&] {
        stage->createScene();
        bidder = screen.makeChild<ContestantWidget>(screen, player, ContestantWidget::k_onStage);
        bidder->setSceneWidget(stage);
        bidder->createAvatar(*stage, 1);
        host = screen.makeChild<ContestantWidget>(screen, player, ContestantWidget::k_onStage);
        host->setSceneWidget(stage);
        host->createStageAvatar(*stage, 2);
    });
    EXPECT_EQ(bidder->avatar()->currentKind(), k_animIdle);
    game.run([&] { bidder->setMood(k_moodLoseSmall); });
    game.advance(8000);
    EXPECT_EQ(bidder->mood(), k_moodLoseSmall);
    EXPECT_EQ(bidder->avatar()->currentKind(), k_animLoseSmall);
    EXPECT_EQ(bidder->avatar()->controller(Avatar::k_bodyLayer).state(), AGController::k_ended);
    EXPECT_EQ(host->avatar()->currentKind(), k_animMenuLoop);
}

TEST_F(ContestantTest, AStageThatHoldsTheWidgetItWasHandedToGoesWithItsScreen)
{
    FWeakHandle<SceneWidget> watch;
    game.run([&] {
        const auto stage = screen.makeChild<AvatarSceneWidget>();
        stage->createScene();
        const auto finalist = stage->makeChild<ContestantWidget>(screen, player, ContestantWidget::k_onStage);
        finalist->setSceneWidget(stage);
        finalist->createAvatar(*stage, 1);
        watch = stage;
        screen.removeChild(stage);
    });
    game.frame();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ContestantTest, ANameTagPopsUpAndAway)
{
    const FPoint hidden = screen.m_nameTagsHidden[2]->getPosition();
    const FPoint shown = screen.m_nameTagsShown[2]->getPosition();
    // Away: at its hidden point in 75 ms, and gone once it has shrunk for 300.
    game.run([&] { contestant.popNameTag(2, false); });
    game.advance(48);
    EXPECT_NE(plate.getPosition(), hidden);
    game.advance(48);
    EXPECT_EQ(plate.getPosition(), hidden);
    EXPECT_TRUE(plate.isVisible());
    game.advance(254);
    EXPECT_FALSE(plate.isVisible());
    EXPECT_FLOAT_EQ(plate.getScale().x, 0.05f);
    EXPECT_EQ(plate.getPosition(), hidden);

    // Up: at its shown point in 150 ms, still growing until 600.
    game.run([&] { contestant.popNameTag(2, true); });
    game.advance(112);
    EXPECT_NE(plate.getPosition(), shown);
    game.advance(64);
    EXPECT_EQ(plate.getPosition(), shown);
    EXPECT_LT(plate.getScale().x, 0.85f);
    game.advance(480);
    EXPECT_TRUE(plate.isVisible());
    EXPECT_FLOAT_EQ(plate.getScale().x, 0.85f);
    EXPECT_EQ(plate.getPosition(), shown);
}

TEST_F(ContestantTest, AnEnlargedPlateStandsInAPlaceOfItsOwnAndARestoredOneBackAtHome)
{
    const FPoint home = plate.getPosition();
    ASSERT_NE(home, screen.m_contestantPlateEnlarged->getPosition());
    game.run([&] { panel.enlargeNamePlate(); });
    EXPECT_FLOAT_EQ(plate.getScale().x, 1.15f);
    EXPECT_EQ(plate.getPosition(), screen.m_contestantPlateEnlarged->getPosition());
    game.run([&] { panel.restoreNamePlate(); });
    EXPECT_FLOAT_EQ(plate.getScale().x, 1);
    EXPECT_EQ(plate.getPosition(), home);
}

TEST_F(ContestantTest, APlateWritesItsNameAndAmountAtATilt)
{
    const auto& tilted = childOf<FWidgetContainer>(plate);
    for (const FWidget* label : {tilted.getChild(0).get(), tilted.getChild(1).get()}) {
        const FPointF left = toFloat(label->mapToScreen(label->getRect().topLeft()));
        const FPointF right = toFloat(label->mapToScreen({label->getRight(), label->getTop()}));
        // Rising to the right, on a screen whose y grows downwards.
        EXPECT_NEAR(std::atan2(left.y - right.y, right.x - left.x) * 180 / std::numbers::pi, 10, 1);
    }
}

TEST_F(ContestantTest, APlateWithoutItsAmountShowsTheNameAlone)
{
    const auto& tilted = childOf<FWidgetContainer>(plate);
    const FLabel& name = childOf<AutoFontLabel>(tilted);
    const FWidget& amount = *tilted.getChild(1);
    ASSERT_NE(screen.m_plateName->getPosition(), screen.m_plateLoneName->getPosition());
    EXPECT_EQ(name.getPosition(), screen.m_plateName->getPosition());
    game.run([&] { plate.setAmountVisible(false); });
    EXPECT_EQ(name.getPosition(), screen.m_plateLoneName->getPosition());
    EXPECT_FALSE(amount.isVisible());
    game.run([&] { plate.setAmountVisible(true); });
    EXPECT_EQ(name.getPosition(), screen.m_plateName->getPosition());
    EXPECT_TRUE(amount.isVisible());
}

TEST(ContestantNamePlate, TheGreatestAmountFitsThePlateInEitherLanguageAndASmallOneKeepsThePlatesOwnSize)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        GameRun game({.language = language});
        const PanelScreen& screen = game.show<PanelScreen>(k_screenHub);
        ContestantNamePlate& plate = screen.panel->namePlate();
        const FLabel& amount = dynamic_cast<const FLabel&>(*childOf<FWidgetContainer>(plate).getChild(1));
        for (const int sum : {0, 9'999'999, 99'999'999, k_greatestAmount}) {
            game.run([&] { plate.setAmount(sum); });
            SCOPED_TRACE(FString::toUtf8(textOf(amount.getText())));
            EXPECT_LE(amount.getTextExtent().width, amount.getWidth());
            if (sum == 0) {
                EXPECT_EQ(amount.getFont(), screen.m_plateAmount->getFont());
            }
        }
    }
}

TEST_F(ContestantTest, TellsTheGamesChannelOfEachMoodItIsGivenEachOnceMoodThatEndsAndEachTagThatPops)
{
    std::vector<std::string> lines;
    gameLog.setActive(true);
    setLogOutput([&](std::string_view line) {
        for (const std::string_view said : {"setMood", "Mood animation end", "Poping tag"}) {
            // Less the time that the channel adds.
            if (const std::size_t at = line.find(said); at != std::string_view::npos)
                lines.emplace_back(line.substr(at, line.rfind(" [") - at));
        }
    });
    game.run([&] {
        contestant.setMood(k_moodWinBig);
        contestant.setMood(k_moodWinBig);
        contestant.setMood(k_moodAnticipation, 3000, k_moodIdle);
    });
    game.advance(3100);
    game.run([&] { contestant.setMood(k_moodLoseSmall); });
    const bool ended = game.runUntil([&] { return contestant.mood() == k_moodIdle; });
    game.run([&] {
        contestant.popNameTag(1, true);
        contestant.popNameTag(1, false);
    });
    setLogOutput({});
    gameLog.setActive(false);
    ASSERT_TRUE(ended);

    const auto pop = [](const FWidget& from, const FWidget& to, std::string_view scales) {
        return fmt::format("Poping tag from {},{} to {},{} scaling from {}", from.getLeft(), from.getTop(),
                           to.getLeft(), to.getTop(), scales);
    };
    const FWidget& hidden = *screen.m_nameTagsHidden[1];
    const FWidget& shown = *screen.m_nameTagsShown[1];
    EXPECT_THAT(lines,
                testing::ElementsAre("setMood(mood)2", "setMood(mood)2", "setMood(mood, time, nextMood): 9,3000,3",
                                     "setMood(mood)3", "setMood(mood)5", "Mood animation end", "setMood(mood)3",
                                     pop(hidden, shown, "0.05 to 0.85"), pop(shown, hidden, "0.85 to 0.05")));
}

TEST_F(ContestantTest, APanelCoversThePointsOfItsPlateOnlyWhileItIsShown)
{
    game.run([&] { panel.show(); });
    game.advance(100);
    const std::optional<FPoint> onPlate = game.findPointOn(plate);
    ASSERT_TRUE(onPlate.has_value());
    EXPECT_TRUE(panel.coversPoint(*onPlate));
    EXPECT_FALSE(panel.coversPoint({799, 599}));
    game.run([&] { panel.setVisible(false); });
    EXPECT_FALSE(panel.coversPoint(*onPlate));
}

TEST_F(ContestantTest, AStackedWidgetShowsOnceTheFrameHasGrown)
{
    game.run([&] {
        screen.chip->setRect({30, 30, 80, 120});
        panel.addWidget(screen.chip);
        panel.addWidget(screen.chip);
    });
    EXPECT_FALSE(screen.chip->isVisible());
    // The frame shows as it starts to grow.
    game.advance(64);
    EXPECT_TRUE(childOf<NinePatchPanel>(panel).isVisible());
    EXPECT_FALSE(screen.chip->isVisible());
    game.advance(136);
    EXPECT_TRUE(screen.chip->isVisible());
    EXPECT_EQ(screen.chip->getParent(), &panel);

    game.run([&] { panel.removeWidget(screen.chip); });
    game.advance(200);
    EXPECT_FALSE(panel.containsWidget(*screen.chip));
    EXPECT_FALSE(screen.chip->isVisible());
}

// No game shows the badge. A reset sends it, hidden, to hang from the folded frame, and what is stacked while it is on
// its way shows as it gets there, 200 ms later, even if the frame is still growing round it.
TEST_F(ContestantTest, AResetSendsTheBadgeToTheFrameAndItsArrivalShowsWhatWasStackedMeanwhile)
{
    const std::vector<const FImage*> images = childrenOf<FImage>(panel);
    const auto found = std::ranges::find(images, screen.m_contestantBadge->getImage(), &FImage::getImage);
    ASSERT_NE(found, images.end());
    const FImage& badge = **found;
    const NinePatchPanel& frame = childOf<NinePatchPanel>(panel);
    EXPECT_GT(badge.getWidth(), 0);

    game.run([&] { panel.reset(); });
    game.advance(96);
    game.run([&] {
        screen.chip->setRect({30, 30, 80, 300});
        panel.addWidget(screen.chip);
    });
    game.advance(80);
    EXPECT_FALSE(screen.chip->isVisible());
    game.advance(48);
    EXPECT_TRUE(screen.chip->isVisible());
    EXPECT_LT(frame.getBottom(), 300);
    EXPECT_FALSE(badge.isVisible());
    EXPECT_EQ(badge.getPosition(), screen.m_contestantBadge->getPosition());
}

TEST_F(ContestantTest, AWidgetTakenOffTheStackUnderThePointerForgetsItWasPointedAt)
{
    const auto button = makeHandle<FButton>();
    game.run([&] {
        button->setRect({30, 30, 80, 80});
        panel.addWidget(button);
    });
    game.advance(200);
    ASSERT_TRUE(button->isVisible());
    game.movePointer(button->mapToScreen(button->getCenter()));
    ASSERT_EQ(button->getState(), FButtonSkin::k_hover);

    game.run([&] { panel.removeWidget(button); });
    EXPECT_EQ(button->getState(), FButtonSkin::k_normal);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(ContestantTest, TheFrameGrowsInto150MillisecondsFromWhereverItIsToTheLowestStackedWidget)
{
    const NinePatchPanel& frame = childOf<NinePatchPanel>(panel);
    const FRect empty = frame.getRect();
    const auto second = screen.makeChild<FWidgetContainer>();
    game.run([&] {
        screen.chip->setRect({30, 30, 80, 300});
        second->setRect({30, 30, 80, 340});
        panel.addWidget(screen.chip);
    });
    game.advance(80);
    const int halfway = frame.getBottom();
    EXPECT_THAT(halfway, testing::AllOf(testing::Gt(empty.bottom), testing::Lt(300)));

    game.run([&] { panel.addWidget(second); });
    game.frame();
    EXPECT_GE(frame.getBottom(), halfway);
    game.advance(96);
    EXPECT_THAT(frame.getBottom(), testing::AllOf(testing::Gt(halfway), testing::Lt(340)));
    game.advance(48);
    const int bottom = frame.getBottom();
    EXPECT_GE(bottom, 340);
    EXPECT_EQ(frame.getRect(), FRect(empty.left, empty.top, empty.right, bottom));
    EXPECT_TRUE(frame.isVisible());

    game.run([&] {
        panel.removeWidget(screen.chip);
        panel.removeWidget(second);
    });
    game.advance(160);
    EXPECT_EQ(frame.getRect(), empty);
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(ContestantTest, ThePanelSlidesHomeAndOneSlideCanStartTheNext)
{
    int shown = 0;
    game.run([&] {
        panel.moveOffScreen();
        panel.slideIn([&] { panel.show([&] { ++shown; }); });
    });
    // Slowly at first: half its time gone, it has come less than a third of its way.
    game.advance(400);
    EXPECT_LT(panel.getTop(), -panel.getHeight() * 2 / 3);
    game.advance(600);
    EXPECT_EQ(panel.getTop(), 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(ContestantTest, APauseHoldsThePanelWhereItsSlideHasGot)
{
    game.run([&] {
        panel.moveOffScreen();
        panel.slideHome({1000});
    });
    game.advance(500);
    const int halfway = panel.getTop();
    ASSERT_LT(halfway, 0);
    game.run([&] { game.application().setPaused(true); });
    game.advance(3000);
    EXPECT_EQ(panel.getTop(), halfway);
    game.run([&] { game.application().setPaused(false); });
    game.advance(400);
    EXPECT_LT(panel.getTop(), 0);
    game.advance(200);
    EXPECT_EQ(panel.getTop(), 0);
}

TEST(ContestantNames, AComputerCharacterIsCalledByItsNameInTheLanguageAccentsAndAllAndKeepsItsKey)
{
    struct Case {
        Language language;
        std::wstring_view felix, zelie;
    };
    for (const auto& [language, felix, zelie] :
         {Case{Language::k_english, L"Felix", L"Zélie"}, Case{Language::k_french, L"Félix", L"Zélie"}}) {
        GameRun game({.language = language});
        PanelScreen& screen = game.show<PanelScreen>(k_screenHub);
        const auto computer = [&](std::wstring_view name) {
            const std::vector<AvatarRecord> cast = CastFiles::load().computerCharacters;
            FHandle<Profile> profile = game.model().roster().createProfile(false);
            profile->look = *std::ranges::find(cast, name, &AvatarRecord::name);
            profile->setName(profile->look.name);
            return profile;
        };
        const FHandle<Profile> human = game.model().humanPlayer();
        human->setName(L"ZELIE");
        const std::tuple<FHandle<Profile>, std::wstring_view, std::wstring_view> named[] = {
            {computer(L"FELIX"), felix, felix == L"Félix" ? L"FÉLIX" : L"FELIX"},
            {computer(L"ZELIE"), zelie, L"ZÉLIE"},
            {human, L"Zelie", L"ZELIE"}, // as typed
        };
        for (const auto& [profile, inSentence, onTag] : named) {
            EXPECT_EQ(nameInSentence(screen.m_characterNames, *profile), inSentence);
            game.run([&] { screen.panel->setContestant(profile); });
            EXPECT_EQ(screen.panel->namePlate().name(), onTag);
        }
        EXPECT_EQ(std::get<0>(named[0])->getName(), L"FELIX");
    }
}

TEST(ContestantNames, EverySmallLetterOfTheTagsTypeHasACapitalOfIt)
{
    GameRun game;
    const PanelScreen& screen = game.show<PanelScreen>(k_screenHub);
    const auto isSmall = [](wchar_t letter) {
        return (letter >= L'a' && letter <= L'z') ||
               (letter > L'\u00df' && letter <= L'\u00ff' && letter != L'\u00f7') || letter == L'\u0153';
    };
    int smallLetters = 0;
    for (const FHandle<FFont>& font : screen.m_plateNameFonts)
        for (wchar_t letter = L' '; letter < L'\u0180'; ++letter) {
            if (!isSmall(letter) || !font->findGlyph(letter))
                continue;
            ++smallLetters;
            const wchar_t capital = inCapitals(std::wstring(1, letter)).front();
            EXPECT_FALSE(isSmall(capital)) << static_cast<int>(letter);
            EXPECT_TRUE(font->findGlyph(capital)) << static_cast<int>(letter);
        }
    EXPECT_GT(smallLetters, 26);
    EXPECT_EQ(inCapitals(L"zélie, inès, françois, chloë, œdipe, ÿ, álvaro"),
              L"ZÉLIE, INÈS, FRANÇOIS, CHLOË, ŒDIPE, Ÿ, ALVARO");
}

} // namespace
