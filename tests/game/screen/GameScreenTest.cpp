#include "game/screen/GameScreen.h"

#include "framework/core/FRandom.h"
#include "framework/core/FString.h"
#include "framework/files/FFileModule.h"
#include "framework/files/FZipArchive.h"
#include "framework/media/FAssetProxy.h"
#include "game/avatar/Avatar.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductDatabase.h"
#include "game/screen/CountUp.h"
#include "game/screen/Information.h"
#include "game/screen/PrizeCountUp.h"
#include "game/screen/ProductWidget.h"
#include "game/widgets/AmountCounter.h"
#include "game/widgets/ContestantNamePlate.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/FloatingTextLayer.h"
#include "game/widgets/MessagePopup.h"
#include "game/widgets/ParticleShower.h"
#include "game/widgets/PlayerWindow.h"
#include "game_harness/GameRun.h"
#include "support/Changes.h"
#include "support/RecordingSoundOutput.h"
#include "support/TemporaryFolder.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace {

constexpr FPoint k_nowhere{400, 5};
constexpr int k_longMs = 90'000;

/// A game that is over when the test says so.
class BareGame final : public GameScreen {
public:
    using GameScreen::elapsedMs, GameScreen::endGame, GameScreen::m_cashWon, GameScreen::m_information,
        GameScreen::m_playerWindow, GameScreen::playApplause, GameScreen::playLoseChimes, GameScreen::queueSecondResult,
        GameScreen::setOpeningDoneHandler, GameScreen::setOpeningRevealWidgets, GameScreen::stepOpening;

    void presentProduct(ProductRef product, std::optional<FPoint> centre = {})
    {
        const auto widget = makeProductWidget(std::move(product));
        addChild(widget);
        if (centre)
            widget->setCenter(*centre);
        showProduct(widget);
        lastProduct = widget;
    }
    void onProductShown() override { ++productsShown; }
    void onPrimeHook() override { popupsAtPrime.push_back(popups().size()); }

    int productsShown = 0;
    /// What each visit found when it began.
    std::vector<std::size_t> popupsAtPrime;
    FHandle<ProductWidget> lastProduct;
};

/// The bare game up in Starling's place, with no opening before it, and its first moments gone by.
BareGame& showBareStarling(GameRun& game)
{
    game.model().show().opening = OpeningKind::k_none;
    BareGame& screen = game.show<BareGame>(game.model().startMiniGame(k_screenStarling));
    game.advance(600);
    return screen;
}

class GameScreenTest : public testing::Test {
protected:
    Profile& player() { return *game.model().humanPlayer(); }

    void open(ScreenId id)
    {
        screen = &game.show<BareGame>(id);
        game.advance(600);
    }

    void openUnderWay(ScreenId id)
    {
        game.model().show().opening = OpeningKind::k_none;
        open(id);
    }

    void end(Grade grade, int cash = 0)
    {
        game.run([&] {
            screen->m_cashWon = {cash};
            screen->endGame({grade, grade != Grade::k_loss, game.model().humanPlayer()});
        });
        game.frame();
    }

    /// A show started so, with Starling as its pricing game, whose round or game `id` ends with that grade: with
    /// $700 unless it is lost.
    void endShowsRound(ScreenId (*start)(VLVOModel&), ScreenId id, Grade grade)
    {
        game.model().setPricingGames({k_screenStarling});
        start(game.model());
        openUnderWay(id);
        end(grade, grade == Grade::k_loss ? 0 : 700);
    }

    /// The screens that follow need not exist, so the run stops as soon as one is asked for.
    bool runUntilLeaving()
    {
        return game.runUntil([&] { return !game.application().isInputEnabled(); }, k_longMs);
    }

    /// Whether the panel shows a message of that kind before the screen is left. Once the screen is being left it may
    /// already be gone, so it is looked at only before.
    bool showsBeforeLeaving(InformationKind kind)
    {
        bool shown = false;
        EXPECT_TRUE(game.runUntil(
            [&] {
                if (!game.application().isInputEnabled())
                    return true;
                shown |= screen->m_information->kind() == kind;
                return false;
            },
            k_longMs));
        return shown;
    }

    bool runUntilPanelAsks()
    {
        return game.runUntil([&] { return screen->m_endPromptLabel->isVisible(); }, k_longMs);
    }

    GameRun game;
    BareGame* screen = nullptr;
};

TEST_F(GameScreenTest, CountsAWinInTenthsAndFilesItOnce)
{
    const ScreenId starling = game.model().startMiniGame(k_screenStarling);
    // From an earlier show: the plate tells the season's winnings, not the show's.
    player().addWinnings(500);
    player().startShow();
    openUnderWay(starling);
    end(Grade::k_win, 1234);
    end(Grade::k_loss, 99);

    std::set<int> totals;
    bool sawAward = false;
    std::set<int> platesBehind;
    ASSERT_TRUE(game.runUntil(
        [&] {
            if (!game.application().isInputEnabled())
                return true;
            totals.insert(player().seasonWinnings());
            if (screen->contestantPanel()->namePlate().amount() != player().seasonWinnings())
                platesBehind.insert(player().seasonWinnings());
            sawAward |= screen->m_information->kind() == InformationKind::k_banner;
            return false;
        },
        k_longMs));

    EXPECT_THAT(totals, testing::ElementsAre(500, 623, 746, 869, 992, 1115, 1238, 1361, 1484, 1607, 1730, 1734));
    EXPECT_THAT(platesBehind, testing::IsEmpty()) << "the name plate counts up with the winnings";
    EXPECT_TRUE(sawAward);
    EXPECT_EQ(player().statistics(k_screenStarling).playCount(), 1);
    EXPECT_EQ(player().statistics(k_screenStarling).bestWinnings, 1234);
    EXPECT_EQ(game.application().pendingScreen(), k_screenHub);
}

TEST_F(GameScreenTest, AGameThatEndsWithNothingPausesForASecondAndAHalfAndIsFiledASecondAndAHalfLater)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    end(Grade::k_loss);
    const std::int64_t start = game.now();
    ASSERT_EQ(screen->m_information->kind(), InformationKind::k_pause);
    ASSERT_TRUE(game.runUntil([&] { return !screen->m_information->isRunning(); }));
    EXPECT_NEAR(game.now() - start, 1500, GameRun::k_frameMs);
    ASSERT_TRUE(game.runUntil([&] { return player().statistics(k_screenStarling).playCount() == 1; }));
    EXPECT_NEAR(game.now() - start, 3000, 2 * GameRun::k_frameMs);
    EXPECT_EQ(player().seasonWinnings(), 0);
}

TEST_F(GameScreenTest, APressDuringTheCountAddsTheRestOnce)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    end(Grade::k_neutral, 150'000);
    ASSERT_TRUE(game.runUntil([&] { return player().seasonWinnings() > 0; }, k_longMs));
    game.click(k_nowhere);
    const std::int64_t paid = game.now();
    EXPECT_EQ(player().seasonWinnings(), 150'000);
    // The count is over with the press, and the result is filed half a second later.
    ASSERT_TRUE(game.runUntil([&] { return player().statistics(k_screenStarling).playCount() == 1; }, k_longMs));
    EXPECT_NEAR(game.now() - paid, 500, 2 * GameRun::k_frameMs);

    while (game.application().isInputEnabled()) {
        game.press(k_nowhere);
        if (game.application().isInputEnabled())
            game.release(k_nowhere);
    }
    EXPECT_EQ(player().lifetimeWinnings(), 150'000);
    EXPECT_EQ(player().statistics(k_screenStarling).playCount(), 1);
}

/// Over the box's two buttons, and in the gap between them, a press leaves the count of the winnings to run on; from
/// just beyond that area it pays the rest at once.
TEST_F(GameScreenTest, APressOverTheBoxsButtonsLeavesTheCountRunning)
{
    const struct {
        const char* where;
        FPoint point;
        bool paysAtOnce;
    } cases[] = {
        {"on the pause button", {742, 546}, false},
        {"between the two buttons", {716, 546}, false},
        {"beside the hint button", {666, 546}, true},
        {"under the pause button", {742, 569}, true},
    };
    for (const auto& [where, point, paysAtOnce] : cases) {
        SCOPED_TRACE(where);
        openUnderWay(game.model().startMiniGame(k_screenStarling));
        game.run([&] { screen->dialogueBox()->setPlacementAtOnce(DialogueBox::k_docked); });
        const std::int64_t before = player().seasonWinnings();
        end(Grade::k_neutral, 150'000);
        ASSERT_TRUE(game.runUntil([&] { return player().seasonWinnings() > before; }, k_longMs));
        game.press(point);
        game.release(k_nowhere);
        EXPECT_EQ(player().seasonWinnings() == before + 150'000, paysAtOnce);
        EXPECT_FALSE(game.application().isPaused());
        ASSERT_TRUE(game.runUntil([&] { return !game.application().isInputEnabled(); }, k_longMs));
        game.advance(k_longMs);
    }
}

/// The sign of a win gives way to a press at once, and the count of the winnings begins.
TEST_F(GameScreenTest, APressEndsTheResultsMessageAtOnce)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    end(Grade::k_win, 1000);
    game.advance(300);
    ASSERT_TRUE(screen->m_information->isRunning());
    game.click(k_nowhere);
    EXPECT_FALSE(screen->m_information->isRunning());
    game.advance(300);
    EXPECT_GT(player().seasonWinnings(), 0);
}

/// An award is new only once: the next win of the same game files its result without the award's banner.
TEST_F(GameScreenTest, AnAwardIsAnnouncedOnlyTheFirstTime)
{
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced);
        openUnderWay(game.model().startMiniGame(k_screenStarling));
        end(Grade::k_win, 1000);
        EXPECT_EQ(showsBeforeLeaving(InformationKind::k_banner), announced);
    }
    EXPECT_EQ(player().statistics(k_screenStarling).playCount(), 2);
}

TEST_F(GameScreenTest, APressLeavesAMessageOfTheScreensOwnToRunItsCourse)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    int ends = 0;
    game.run(
        [&] { screen->m_information->showMessage({.kind = InformationKind::k_twoLines, .onEnd = [&] { ++ends; }}); });
    game.advance(500);
    game.click(k_nowhere);
    EXPECT_TRUE(screen->m_information->isRunning());
    ASSERT_TRUE(game.runUntil([&] { return ends > 0; }, k_longMs));
    EXPECT_EQ(ends, 1);
}

TEST_F(GameScreenTest, APauseHoldsTheResult)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    end(Grade::k_win, 500);
    game.run([&] { screen->pauseGame(); });
    game.advance(15'000);
    EXPECT_EQ(screen->m_information->kind(), InformationKind::k_win);
    game.run([&] { screen->resumeGame(); });
    EXPECT_TRUE(runUntilLeaving());
}

/// The sign of a win is in for 2600 ms; then the amount pops in from its right end, a glyph every 50 ms from 50 ms on,
/// so that the dollar of 1234 comes last, at 300 ms.
TEST_F(GameScreenTest, AWonAmountPopsInFromTheRightFiftyMillisecondsApartAfterTheSign)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    game.run([&] { screen->m_information->showMessage({.kind = InformationKind::k_win, .amount = 1234}); });
    const std::int64_t start = game.now();
    const auto counter = [&]() -> const FWidgetContainer* {
        for (const auto& child : screen->m_information->children())
            if (const auto* found = dynamic_cast<const AmountCounter*>(child.get()))
                return found;
        return nullptr;
    };
    ASSERT_TRUE(game.runUntil([&] { return counter() != nullptr; }));
    const std::int64_t digitsStart = game.now();
    EXPECT_NEAR(digitsStart - start, 2600, GameRun::k_frameMs);
    // The row is centred on its spot.
    EXPECT_EQ(counter()->getRect().center(), screen->m_amountSpot->getPosition());

    std::vector<std::int64_t> popTimes; // Of the glyphs from left to right, when each first shows.
    while (game.now() - digitsStart < 500) {
        game.frame();
        if (const FWidgetContainer* digits = counter(); digits->isVisible()) {
            popTimes.resize(digits->children().size(), -1);
            for (std::size_t glyph = 0; glyph < popTimes.size(); ++glyph)
                if (popTimes[glyph] < 0 && digits->children()[glyph]->isVisible())
                    popTimes[glyph] = game.now() - digitsStart;
        }
    }
    // Each frame's lateness adds up over the six glyphs, the more so in a stepped run's whole frames.
    ASSERT_EQ(popTimes.size(), 6u);
    for (std::size_t glyph = 0; glyph < popTimes.size(); ++glyph)
        EXPECT_NEAR(popTimes[glyph], 50 * static_cast<int>(popTimes.size() - glyph), 2 * GameRun::k_frameMs) << glyph;
}

/// A win's title grows in from twice its size in 150 ms, slowly at first, swells to 1.2 and settles at 1.1, 75 ms
/// each; it rises for two seconds, slowly at first, and leaves by the top in 300 ms. Each kind of win has its title.
TEST_F(GameScreenTest, AWinsTitleGrowsInSettlesAndRisesSlowlyBeforeItLeavesByTheTop)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    const FWidgetContainer& layer = *screen->m_winLayer;
    // Where the bank has it, and where each message starts it again.
    const FPoint home = layer.getPosition();
    for (const InformationKind kind : {InformationKind::k_win, InformationKind::k_winAlternate}) {
        SCOPED_TRACE(static_cast<int>(kind));
        game.run([&] { screen->m_information->showMessage({.kind = kind, .amount = 5}); });
        const std::int64_t start = game.now();
        EXPECT_EQ(layer.getPosition(), home);
        std::map<std::int64_t, std::pair<float, int>> seen; // Scale and rise, by the time from the start.
        // It grows about the spot where the amount comes later, which stays where it is.
        game.frame();
        const FPoint spot = screen->m_amountSpot->getPosition();
        ASSERT_GT(layer.getOwnScale().x, 1.9f);
        EXPECT_EQ(screen->m_winTitles[0]->mapToScreen(spot), spot);
        while (game.now() - start < 2600 - GameRun::k_frameMs) {
            game.frame();
            seen[game.now() - start] = {layer.getOwnScale().x, home.y - layer.getPosition().y};
        }
        EXPECT_TRUE(screen->m_winTitles[0]->isVisible() == (kind == InformationKind::k_win));
        EXPECT_TRUE(screen->m_winTitles[1]->isVisible() == (kind == InformationKind::k_winAlternate));
        const auto at = [&](std::int64_t ms) { return seen.lower_bound(ms)->second; };
        // Half way through the first zoom an ease-in has gone 0.266 of the way: 2 - 0.266 = 1.73.
        EXPECT_GT(at(75 - GameRun::k_frameMs / 2).first, 1.6f);
        float largest = 0;
        for (auto it = seen.lower_bound(150); it != seen.lower_bound(300); ++it)
            largest = std::max(largest, it->second.first);
        EXPECT_NEAR(largest, 1.2f, 0.02f);
        EXPECT_FLOAT_EQ(at(300 + GameRun::k_frameMs).first, 1.1f);
        // Half way through the rise of 40 pixels an ease-in has gone 0.266 of it, 11 pixels.
        EXPECT_NEAR(at(1300).second, 11, 3);
        ASSERT_TRUE(game.runUntil([&] { return !screen->m_information->isRunning(); }, k_longMs));
    }
}

/// A win of nothing ends as soon as its title has left, 2.6 s in, and shows no digits.
TEST_F(GameScreenTest, AWinOfNothingEndsAsItsTitleLeavesWithoutDigits)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    std::int64_t ended = -1;
    bool digits = false;
    game.run([&] {
        screen->m_information->showMessage(
            {.kind = InformationKind::k_win, .amount = 0, .onEnd = [&] { ended = game.now(); }});
    });
    const std::int64_t start = game.now();
    ASSERT_TRUE(game.runUntil(
        [&] {
            digits = digits || std::ranges::any_of(screen->m_information->children(), [](const auto& child) {
                         return dynamic_cast<const AmountCounter*>(child.get()) != nullptr;
                     });
            return ended >= 0;
        },
        k_longMs));
    EXPECT_FALSE(digits);
    EXPECT_NEAR(ended - start, 2600, 2 * GameRun::k_frameMs);
}

/// A new best is shown once the amount has popped in: 1100 ms, then four times 300 ms off and 600 ms on, and a fade of
/// 400 ms before the amount flies off. A second new best on the same screen blinks as the first did.
TEST_F(GameScreenTest, ANewBestBlinksFourTimesBeforeTheAmountFliesOffAndAgainTheNextTime)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    const auto blinks = [&] {
        std::int64_t shown = -1;
        std::vector<std::int64_t> changes; // From when the banner first shows: when it goes off, on, off...
        bool wasVisible = false;
        bool flown = false;
        game.run([&] {
            screen->m_information->showMessage(
                {.kind = InformationKind::k_win, .amount = 5, .isRecord = true, .onDigitsLeave = [&] {
                     flown = true;
                 }});
        });
        EXPECT_TRUE(game.runUntil(
            [&] {
                const bool visible = screen->m_recordLayer->isVisible();
                if (visible && shown < 0)
                    shown = game.now();
                else if (visible != wasVisible && shown >= 0)
                    changes.push_back(game.now() - shown);
                wasVisible = visible;
                if (flown)
                    changes.push_back(game.now() - shown);
                return flown;
            },
            k_longMs));
        return changes;
    };
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        const std::vector<std::int64_t> expected{1100, 1400, 2000, 2300, 2900, 3200, 3800, 4100, 5100};
        const std::vector<std::int64_t> changes = blinks();
        ASSERT_EQ(changes.size(), expected.size());
        for (std::size_t change = 0; change < expected.size(); ++change)
            EXPECT_NEAR(changes[change], expected[change], 2 * GameRun::k_frameMs) << change;
        ASSERT_TRUE(game.runUntil([&] { return !screen->m_information->isRunning(); }));
    }
}

/// The new best's banner zooms in from a tenth in 400 ms, quickly at first, and at the end fades out in 400 ms, also
/// quickly at first.
TEST_F(GameScreenTest, ANewBestZoomsInAndFadesOutQuicklyAtFirst)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    game.run(
        [&] { screen->m_information->showMessage({.kind = InformationKind::k_win, .amount = 5, .isRecord = true}); });
    ASSERT_TRUE(game.runUntil([&] { return screen->m_recordLayer->isVisible(); }, k_longMs));
    const std::int64_t shown = game.now();
    // Its picture grows about the middle of its words.
    const FPoint words = screen->m_recordText->getCenter();
    EXPECT_LT(screen->m_recordLayer->getOwnScale().x, 0.5f);
    EXPECT_EQ(screen->m_recordPicture->mapToScreen(words), words);
    // The ease-out, 1.239 - 1.5 x 2.2^(-2.1 x (t + 0.11)), at a time t from 0 to 1 of the change.
    const auto easeOut = [](double t) { return 1.239 - 1.5 * std::pow(2.2, -2.1 * (t + 0.11)); };
    // Its words fade in slowly at first, by the ease-in 0.4 x 2.2^(2.4 x (t - 0.419)) - 0.2.
    game.advance(200);
    const double t = (game.now() - shown) / 400.0;
    EXPECT_NEAR(screen->m_recordText->getAlpha(), 255 * (0.4 * std::pow(2.2, 2.4 * (t - 0.419)) - 0.2), 15);
    game.advance(100);
    EXPECT_NEAR(screen->m_recordLayer->getOwnScale().x, 0.1 + 0.9 * easeOut((game.now() - shown) / 400.0), 0.04);
    // Four blinks of 300 ms off and 600 on after 1100 ms shown: the fade begins at 4700 ms.
    game.advance(static_cast<int>(shown + 4700 + 200 - game.now()));
    const double faded = easeOut((game.now() - shown - 4700) / 400.0);
    EXPECT_NEAR(screen->m_recordPicture->getAlpha(), 255 * (1 - faded), 15);
    EXPECT_NEAR(screen->m_recordText->getAlpha(), 255 * (1 - faded), 15);
}

/// Of two lines, the first fades in from 800 ms, for 500; the second 200 ms after the first is in; the step comes a
/// second after the second is in, and the end two seconds after that.
TEST_F(GameScreenTest, TwoLinesComeInTurnAndTheirStepAndEndFollowOnTime)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    std::int64_t stepped = -1;
    int steps = 0;
    std::int64_t ended = -1;
    game.run([&] {
        screen->m_information->setStepCallback([&] {
            stepped = game.now();
            ++steps;
        });
        screen->m_information->showMessage({.kind = InformationKind::k_twoLines, .onEnd = [&] { ended = game.now(); }});
    });
    const std::int64_t start = game.now();
    std::array<std::int64_t, 2> shown{-1, -1};
    ASSERT_TRUE(game.runUntil(
        [&] {
            for (std::size_t line = 0; line < shown.size(); ++line) {
                const FImage& image = *screen->m_finalLines[line];
                if (shown[line] < 0 && image.isVisible() && image.getAlpha() > 0)
                    shown[line] = game.now();
            }
            return ended >= 0;
        },
        k_longMs));
    EXPECT_NEAR(shown[0] - start, 800, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(shown[1] - start, 1500, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(stepped - start, 3000, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(ended - start, 5000, 2 * GameRun::k_frameMs);

    // The step stays set for the next two lines, cut short or not, and is no step of another kind.
    for (const InformationKind kind : {InformationKind::k_twoLines, InformationKind::k_win})
        game.run([&] {
            screen->m_information->showMessage({.kind = kind, .amount = 5});
            screen->m_information->skip();
        });
    EXPECT_EQ(steps, 2);
}

/// The digits of a win fade for 1200 ms as they fly off, and the message ends with the fade.
TEST_F(GameScreenTest, AWonAmountEndsItsMessageAsItsFlightFadesOut)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    std::int64_t flown = -1;
    std::int64_t ended = -1;
    game.run([&] {
        screen->m_information->showMessage({.kind = InformationKind::k_win,
                                            .amount = 5,
                                            .onDigitsLeave = [&] { flown = game.now(); },
                                            .onEnd = [&] { ended = game.now(); }});
    });
    ASSERT_TRUE(game.runUntil([&] { return ended >= 0; }, k_longMs));
    EXPECT_NEAR(ended - flown, 1200, 2 * GameRun::k_frameMs);
}

/// The digits fly towards the name plate in 1500 ms, slowly at first, half faded from the start and fading out in
/// 1200 ms, with the sound of their leaving.
TEST_F(GameScreenTest, AWonAmountFliesOffSlowlyAtFirstHalfFadedAndFadingOut)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    std::int64_t flown = -1;
    const AmountCounter* digits = nullptr;
    FPoint from;
    game.run([&] {
        screen->m_information->showMessage({.kind = InformationKind::k_win, .amount = 5, .onDigitsLeave = [&] {
                                                flown = game.now();
                                                digits = &childOf<AmountCounter>(*screen->m_information);
                                                from = digits->getPosition();
                                            }});
    });
    ASSERT_TRUE(game.runUntil([&] { return flown >= 0; }, k_longMs));
    EXPECT_EQ(game.application().sound().lastEffect(), screen->m_digitsLeaveSound);
    const FPoint flight = screen->m_amountDestination->getPosition() - screen->m_amountSpot->getPosition();
    ASSERT_GT(std::abs(flight.y), 100);
    game.advance(600);
    const double elapsed = static_cast<double>(game.now() - flown);
    // The ease-in of the flight, 0.4 x 2.2^(2.4 x (t - 0.419)) - 0.2, and the linear fade from 128.
    const double gone = 0.4 * std::pow(2.2, 2.4 * (elapsed / 1500 - 0.419)) - 0.2;
    EXPECT_NEAR(digits->getPosition().y - from.y, gone * flight.y, 0.01 * std::abs(flight.y));
    for (const FHandle<FWidget>& glyph : digits->children())
        EXPECT_NEAR(glyph->getAlpha(), 128 * (1 - elapsed / 1200), 128.0 * GameRun::k_frameMs / 1200 + 1);
}

/// An award scatters its coins as its pop begins to settle, at 450 ms; it rests until 1150, rises for two seconds
/// and leaves in 300 ms.
TEST_F(GameScreenTest, AnAwardScattersItsCoinsAndLeavesOnTime)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    std::int64_t ended = -1;
    game.run([&] {
        screen->m_information->showMessage({.kind = InformationKind::k_banner, .onEnd = [&] { ended = game.now(); }});
    });
    const std::int64_t start = game.now();
    std::int64_t scattered = -1;
    ASSERT_TRUE(game.runUntil(
        [&] {
            const bool coins = std::ranges::any_of(screen->m_information->children(), [](const auto& child) {
                return dynamic_cast<const FloatingTextLayer*>(child.get()) != nullptr;
            });
            if (scattered < 0 && coins)
                scattered = game.now();
            return ended >= 0;
        },
        k_longMs));
    EXPECT_NEAR(scattered - start, 450, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(ended - start, 3450, 2 * GameRun::k_frameMs);
}

/// An award pops in from twice its size and, after its rise, its words and picture fade out in 300 ms, quickly at
/// first; the next award shows them whole again. Its coins are 90.
TEST_F(GameScreenTest, AnAwardPopsInFromTwiceItsSizeAndFadesOutQuicklyAtFirstEveryTime)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        game.run([&] { screen->m_information->showMessage({.kind = InformationKind::k_banner}); });
        const std::int64_t start = game.now();
        game.frame();
        EXPECT_GT(screen->m_awardLayer->getOwnScale().x, 1.9f);
        game.advance(1000);
        EXPECT_EQ(screen->m_awardText->getAlpha(), 255);
        EXPECT_EQ(screen->m_awardPicture->getAlpha(), 255);
        EXPECT_EQ(childOf<FloatingTextLayer>(*screen->m_information).children().size(), 90u);
        // The rise ends at 3150 ms, and the fade of 300 ms is half way at 3300.
        game.advance(static_cast<int>(start + 3300 - game.now()));
        const double t = (game.now() - start - 3150) / 300.0;
        const double faded = 1.239 - 1.5 * std::pow(2.2, -2.1 * (t + 0.11));
        EXPECT_NEAR(screen->m_awardText->getAlpha(), 255 * (1 - faded), 20);
        ASSERT_TRUE(game.runUntil([&] { return !screen->m_information->isRunning(); }, k_longMs));
    }
}

/// A message over the whole screen lets presses through to what lies under it, as the pause button.
TEST_F(GameScreenTest, AMessageLetsThePauseButtonUnderItBePressed)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    game.run([&] {
        screen->dialogueBox()->setPlacementAtOnce(DialogueBox::k_docked);
        screen->m_information->showMessage({.kind = InformationKind::k_win, .amount = 5});
    });
    game.advance(500);
    ASSERT_TRUE(screen->m_information->isRunning());
    game.click(screen->m_pause->screenRect().center());
    game.advance(200);
    EXPECT_TRUE(game.application().isPaused());
}

/// The prize total fades in for half a second and then goes up ten times a second; the three prizes then fly out of
/// it half a second apart if the count has them, and all fades away in a second.
TEST_F(GameScreenTest, ThePrizeTotalTicksEveryTenthAndItsPrizesFlyOutHalfASecondApart)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    for (const auto flyers : {PrizeCountUp::k_withFlyers, PrizeCountUp::k_withoutFlyers}) {
        SCOPED_TRACE(flyers);
        std::optional<PrizeCountUp> countUp;
        std::int64_t done = -1;
        game.run([&] {
            for (const auto& flyer : screen->m_prizeFlyers)
                flyer->setAlpha(0);
            countUp.emplace(*screen, *screen);
            countUp->startPrizeCountUp(flyers, [&] { done = game.now(); });
        });
        const std::int64_t start = game.now();
        std::vector<std::int64_t> ticks;
        std::vector<std::int64_t> flights(3, -1);
        std::wstring shown(textOf(screen->m_prizeTotalLabel->getText()));
        ASSERT_TRUE(game.runUntil(
            [&] {
                if (const std::wstring_view text = textOf(screen->m_prizeTotalLabel->getText()); text != shown) {
                    shown = text;
                    ticks.push_back(game.now() - start);
                }
                for (std::size_t i = 0; i < flights.size(); ++i)
                    if (flights[i] < 0 && screen->m_prizeFlyers[i]->getAlpha() > 0)
                        flights[i] = game.now() - start;
                return done >= 0;
            },
            k_longMs));
        ASSERT_GE(ticks.size(), 2u);
        for (std::size_t tick = 0; tick < ticks.size(); ++tick)
            ASSERT_NEAR(ticks[tick], 500 + 100 * static_cast<int>(tick), 2 * GameRun::k_frameMs) << tick;
        const std::int64_t last = ticks.back();
        for (std::size_t i = 0; i < flights.size(); ++i)
            EXPECT_NEAR(flights[i], flyers ? last + 500 * static_cast<int>(i) : -1, 2 * GameRun::k_frameMs) << i;
        EXPECT_NEAR(done - start, last + (flyers ? 1500 : 0) + 1000, 3 * GameRun::k_frameMs);
        game.run([&] { countUp.reset(); });
    }
}

/// Confetti rains on a won bid, the thicker the greater the win: it changes at 200 and at 2000.
TEST(WinningsCountUp, DealsTenthsAndALastStepOfWhatIsLeftAndNeverStalls)
{
    struct Case {
        int amount;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {100, std::vector<int>(10, 10)},
        {5, std::vector<int>(5, 1)}, // under ten, a dollar a tick
        {105, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 5}},
        {1, {1}},
    };
    for (const Case& c : cases) {
        CountUp countUp(c.amount);
        std::vector<int> steps;
        while (!countUp.isDone() && steps.size() <= c.steps.size())
            steps.push_back(countUp.takeStep());
        EXPECT_EQ(steps, c.steps) << c.amount;
    }
    CountUp skipped(1234);
    skipped.takeStep();
    EXPECT_EQ(skipped.takeRest(), 1234 - 123);
    EXPECT_TRUE(skipped.isDone());
}

TEST(WonBid, RainsConfettiThickerForAGreaterWin)
{
    // Pieces that have come in the first second, at rates of 10, 50 and 100: one every 401, 81 and 41 ms.
    for (const auto& [total, pieces] : {std::pair{199, 2u}, {200, 12u}, {1999, 12u}, {2000, 24u}}) {
        SCOPED_TRACE(total);
        GameRun game;
        const ScreenId first = game.model().startSingleShow();
        game.model().show().opening = OpeningKind::k_none;
        BareGame& screen = game.show<BareGame>(first);
        game.advance(600);
        game.run([&] {
            screen.m_cashWon = {total};
            screen.endGame({Grade::k_neutral, true, game.model().humanPlayer()});
        });
        const auto rain = [&]() -> const FWidgetContainer* {
            for (const auto& child : screen.children())
                if (const auto* shower = dynamic_cast<const ParticleShower*>(child.get()))
                    return shower;
            return nullptr;
        };
        ASSERT_TRUE(game.runUntil([&] { return rain() != nullptr; }));
        game.advance(1000);
        EXPECT_NEAR(static_cast<double>(rain()->children().size()), static_cast<double>(pieces), 1);
    }
}

/// The shade that closes the screen after a won bid goes black over the confetti too: nothing of it is left to fall
/// through the half second of black before the next screen.
TEST(WonBid, TheConfettiGoesDarkWithTheStage)
{
    GameRun game({.pictures = true});
    const ScreenId first = game.model().startSingleShow();
    game.model().show().opening = OpeningKind::k_none;
    BareGame& screen = game.show<BareGame>(first);
    game.advance(600);
    game.run([&] {
        screen.m_cashWon = {2000};
        screen.endGame({Grade::k_neutral, true, game.model().humanPlayer()});
    });
    const auto& shade = childOf<FRectangle>(*screen.m_playerWindow);
    ASSERT_TRUE(game.runUntil([&] { return shade.getAlpha() == 255; }, k_longMs));
    ASSERT_TRUE(game.application().isInputEnabled());
    ASSERT_FALSE(childOf<ParticleShower>(screen).children().empty());

    // Above where the host's box slides away.
    const Bitmap picture = game.takePicture();
    int lit = 0;
    for (int y = 0; y < k_screenSize.height * 3 / 4; ++y)
        for (int x = 0; x < k_screenSize.width; ++x)
            lit += picture.at(x, y) != shade.getColor().withAlpha(255);
    EXPECT_EQ(lit, 0);
}

TEST_F(GameScreenTest, ShowsASecondResultAfterTheFirst)
{
    openUnderWay(game.model().startMiniGame(k_screenFinalFaceoff));
    screen->queueSecondResult(
        {k_screenFinalFaceoff, 0, Grade::k_win, true, game.model().humanPlayer(), std::vector{20}, {}, {}});
    end(Grade::k_win, 300);
    ASSERT_TRUE(runUntilLeaving());
    EXPECT_EQ(player().seasonWinnings(), 320);
}

TEST_F(GameScreenTest, TheFirstStrikeWaitsWithItsHelp)
{
    openUnderWay(game.model().startSingleShow());
    end(Grade::k_loss);
    ASSERT_TRUE(game.runUntil([&] { return game.application().isPaused(); }));
    EXPECT_EQ(player().strikes(), 1);
    EXPECT_EQ(screen->contestantPanel()->namePlate().markCount(), 1);

    game.click(k_nowhere);
    EXPECT_FALSE(game.application().isPaused());
    EXPECT_TRUE(player().hasSeenStrikeHelp);
    EXPECT_TRUE(game.runUntil([&] { return player().statistics(k_screenBiddersBench).loseCount == 1; }));
}

TEST_F(GameScreenTest, APressLandsAFlyingStrikeAtOnceAndALaterStrikeNeedsNoHelp)
{
    openUnderWay(game.model().startSingleShow());
    player().hasSeenStrikeHelp = true;
    end(Grade::k_loss);
    const FImage& strike = *screen->m_strikeImage;
    ASSERT_TRUE(game.runUntil([&] { return strike.isVisible(); }, k_longMs));
    const FRect stamped = strike.getRect();
    ASSERT_TRUE(game.runUntil([&] { return strike.getRect() != stamped; }, k_longMs));
    ASSERT_EQ(player().strikes(), 0);

    game.click(k_nowhere);
    EXPECT_EQ(player().strikes(), 1);
    EXPECT_EQ(screen->contestantPanel()->namePlate().markCount(), 1);
    EXPECT_FALSE(game.application().isPaused());
    EXPECT_TRUE(game.runUntil([&] { return player().statistics(k_screenBiddersBench).loseCount == 1; }));
}

/// Whether the player plays on from the panel that ends a season.
class ThirdStrikeTest : public GameScreenTest, public testing::WithParamInterface<bool> {};

TEST_P(ThirdStrikeTest, EndsTheSeasonOnThePanelWhichLeadsToTheNextSeasonOrHome)
{
    const bool playsOn = GetParam();
    const ScreenId first = game.model().startSingleShow();
    player().addWinnings(1005);
    player().addStrike();
    player().addStrike();
    player().hasSeenStrikeHelp = player().showInProgress = true;
    openUnderWay(first);
    end(Grade::k_loss);
    ASSERT_TRUE(runUntilPanelAsks());
    EXPECT_EQ(textOf(screen->m_endAmountLabel->getText()), L"$1,005");
    EXPECT_TRUE(screen->m_endNewBest->isVisible());

    game.click(playsOn ? *screen->m_endContinueButton : *screen->m_endQuitButton);
    EXPECT_EQ(player().bestSeason(), 1005);
    if (playsOn) {
        EXPECT_EQ(game.application().pendingScreen(), k_screenBiddersBench);
        EXPECT_EQ(player().strikes(), 0);
        EXPECT_EQ(game.model().currentPhase(), VLVOModel::GamePhase::k_singleBiddersBench);
    } else {
        EXPECT_EQ(game.application().pendingScreen(), k_screenHub);
        // The hub offers no season to go on with.
        EXPECT_FALSE(player().showInProgress);
    }
}

INSTANTIATE_TEST_SUITE_P(All, ThirdStrikeTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "PlayingOn" : "GoingHome"; });

/// Whether the player plays on from the panel that ends a show won in its final.
class WonShowTest : public GameScreenTest, public testing::WithParamInterface<bool> {};

TEST_P(WonShowTest, EndsOnThePanelWhichLeadsToAnotherShowOrHome)
{
    const bool playsOn = GetParam();
    game.model().startShow();
    player().addWinnings(2000);
    openUnderWay(k_screenFinalFaceoff);
    end(Grade::k_win, 3000);
    ASSERT_TRUE(runUntilPanelAsks());
    EXPECT_EQ(textOf(screen->m_endAmountLabel->getText()), L"$5,000");

    game.click(playsOn ? *screen->m_endContinueButton : *screen->m_endQuitButton);
    EXPECT_EQ(player().bestShow(), 5000);
    // Another show starts with its call-down.
    EXPECT_EQ(game.application().pendingScreen(), playsOn ? k_screenSummons : k_screenHub);
}

INSTANTIATE_TEST_SUITE_P(All, WonShowTest, testing::Bool(),
                         [](const auto& test) { return test.param ? "PlayingOn" : "GoingHome"; });

/// The panel that ends a season or a won show waits for the player, who may close the game there instead.
TEST(EndOfShowPanel, ASeasonOrShowEndedKeepsItsBestWhenTheGameIsClosedOnItsPanel)
{
    for (const bool season : {true, false}) {
        const TemporaryFolder home;
        {
            GameRun game({.home = home.path()});
            Profile& player = *game.model().humanPlayer();
            ScreenId last = k_screenFinalFaceoff;
            if (season) {
                last = game.model().startSingleShow();
                player.addStrike();
                player.addStrike();
                player.hasSeenStrikeHelp = player.showInProgress = true;
            } else {
                game.model().startShow();
            }
            player.addWinnings(2000);
            game.model().show().opening = OpeningKind::k_none;
            auto& screen = game.show<BareGame>(last);
            game.advance(600);
            const Grade grade = season ? Grade::k_loss : Grade::k_win;
            game.run([&] {
                screen.m_cashWon = {season ? 0 : 3000};
                screen.endGame({grade, grade != Grade::k_loss, game.model().humanPlayer()});
            });
            ASSERT_TRUE(game.runUntil([&] { return screen.m_endPromptLabel->isVisible(); }, k_longMs)) << season;
            EXPECT_TRUE(screen.m_endNewBest->isVisible()) << season;
            game.send({platform::WindowEvent::k_closeRequested});
        }
        const GameRun again({.home = home.path()});
        EXPECT_EQ(again.model().humanPlayer()->bestSeason(), season ? 2000 : 5000) << season;
        EXPECT_EQ(again.model().humanPlayer()->bestShow(), season ? 2000 : 5000) << season;
    }
}

/// A game closed, or left for the main menu, while its result is told or counted: what the message told is the
/// player's once the game is back.
TEST(EndSequence, AResultToldButNotYetFiledIsPaidAndFiledWhenTheGameIsClosedOrLeft)
{
    enum class Moment { k_message, k_count, k_filed };
    struct Case {
        ScreenId game;
        Moment moment;
        int paid = 1500;
        /// A final's second result, of $20 won, follows its first.
        int results = 1;
    };
    // The wheel paid its bonuses as they were spun, so its sequence has nothing to pay.
    for (const bool leaves : {false, true}) {
        for (const auto [id, moment, paid, results] :
             {Case{k_screenStarling, Moment::k_message}, Case{k_screenStarling, Moment::k_count},
              Case{k_screenStarling, Moment::k_filed}, Case{k_screenBiddersBench, Moment::k_message},
              Case{k_screenBiddersBench, Moment::k_count}, Case{k_screenBiddersBench, Moment::k_filed},
              Case{k_screenGrandDial, Moment::k_message, 0}, Case{k_screenGrandDial, Moment::k_filed, 0},
              Case{k_screenFinalFaceoff, Moment::k_count, 1500 + 20, 2}}) {
            const std::string name =
                fmt::format("game {}, moment {}, {}", id, static_cast<int>(moment), leaves ? "left" : "closed");
            const TemporaryFolder home;
            {
                GameRun game({.home = home.path()});
                game.model().setPricingGames({k_screenStarling});
                game.model().startSingleShow();
                game.model().show().opening = OpeningKind::k_none;
                auto& screen = game.show<BareGame>(id);
                game.advance(600);
                const Profile& player = *game.model().humanPlayer();
                game.run([&] {
                    if (results == 2)
                        screen.queueSecondResult(
                            {id, 0, Grade::k_win, true, game.model().humanPlayer(), std::vector{20}, {}, {}});
                    screen.m_cashWon = {1500};
                    screen.endGame({Grade::k_win, true, game.model().humanPlayer()});
                });
                const auto reached = [&] {
                    switch (moment) {
                    case Moment::k_message: return screen.m_information->isRunning();
                    case Moment::k_count: return player.lifetimeWinnings() > 0 && player.lifetimeWinnings() < 1500;
                    case Moment::k_filed: return player.statistics(id).playCount() == 1;
                    }
                    return false;
                };
                ASSERT_TRUE(game.runUntil(reached, k_longMs)) << name;
                if (leaves) {
                    game.run([&] { screen.pauseGame(); });
                    game.advance(200);
                    game.click(*screen.m_mainMenuButton);
                    game.click(*screen.m_confirmYesButton);
                    game.waitForScreen(k_screenHub);
                    EXPECT_EQ(player.lifetimeWinnings(), paid) << name;
                    EXPECT_EQ(player.statistics(id).playCount(), results) << name;
                }
                game.send({platform::WindowEvent::k_closeRequested});
            }
            const GameRun again({.home = home.path()});
            const Profile& player = *again.model().humanPlayer();
            EXPECT_EQ(player.lifetimeWinnings(), paid) << name;
            EXPECT_EQ(player.statistics(id).playCount(), results) << name;
            EXPECT_EQ(player.statistics(id).bestWinnings, 1500) << name;
        }
    }
}

TEST_F(GameScreenTest, ThePlayTimeLeavesOutThePauses)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    const int before = screen->elapsedMs();
    game.run([&] { game.application().setPaused(true); });
    game.advance(5000);
    game.run([&] { game.application().setPaused(false); });
    game.advance(1000);
    end(Grade::k_win, 10);
    ASSERT_TRUE(screen->result());
    EXPECT_NEAR(screen->result()->elapsedMs - before, 1000, 2 * GameRun::k_frameMs);
}

TEST_F(GameScreenTest, AGameLeftOpenForFiftyDaysFilesAllOfItsPlayTime)
{
    // Past the 24.8 days that a 32-bit count of milliseconds holds.
    constexpr std::int64_t k_fiftyDaysMs = 50LL * 24 * 3600 * 1000;
    constexpr int k_halfDayMs = 12 * 3600 * 1000;
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    const std::int64_t before = screen->elapsedMs();
    // The screen's own updates, as its frames would bring them, without mixing fifty days of sound.
    game.run([&] {
        for (std::int64_t waited = 0; waited < k_fiftyDaysMs; waited += k_halfDayMs)
            screen->onUpdate(k_halfDayMs);
    });
    end(Grade::k_win, 10);
    ASSERT_TRUE(screen->result());
    EXPECT_EQ(screen->result()->elapsedMs - before, k_fiftyDaysMs);
    ASSERT_TRUE(game.runUntil([&] { return player().statistics(k_screenStarling).playCount() == 1; }, k_longMs));
    EXPECT_GE(player().statistics(k_screenStarling).totalTimeMs, k_fiftyDaysMs);
}

TEST_F(GameScreenTest, AGameEndedAgainWhileItsWinningsAreCountedShowsAndPaysThemOnce)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    end(Grade::k_win, 1000);
    ASSERT_TRUE(game.runUntil([&] { return player().seasonWinnings() > 0; }, k_longMs));
    end(Grade::k_win, 1000);
    EXPECT_FALSE(showsBeforeLeaving(InformationKind::k_win));
    EXPECT_EQ(player().seasonWinnings(), 1000);
    EXPECT_EQ(player().statistics(k_screenStarling).playCount(), 1);
}

/// A game that ends twice before its end is shown keeps the first ending: the win is shown, paid and filed.
TEST_F(GameScreenTest, TheFirstEndingOfAGameIsTheOneThatCounts)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    game.run([&] {
        screen->m_cashWon = {1000};
        screen->endGame({Grade::k_win, true, game.model().humanPlayer()});
        screen->m_cashWon.clear();
        screen->endGame({Grade::k_loss, false, game.model().humanPlayer()});
    });
    ASSERT_TRUE(screen->result());
    EXPECT_EQ(screen->result()->grade, Grade::k_win);
    ASSERT_TRUE(runUntilLeaving());
    EXPECT_EQ(player().seasonWinnings(), 1000);
    EXPECT_EQ(player().statistics(k_screenStarling).playCount(), 1);
}

/// The last tick of the count finds nothing left 100 ms later, the plate settles in another 100, and the result is
/// filed half a second after that; once the shade is black the screen is left half a second later.
TEST_F(GameScreenTest, TheWinIsFiledSevenTenthsAfterTheLastTickAndTheScreenLeftHalfASecondAfterTheShadeIsBlack)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    end(Grade::k_win, 100);
    ASSERT_TRUE(game.runUntil([&] { return player().seasonWinnings() == 100; }, k_longMs));
    const std::int64_t lastTick = game.now();
    ASSERT_TRUE(game.runUntil([&] { return player().statistics(k_screenStarling).playCount() == 1; }, k_longMs));
    EXPECT_NEAR(game.now() - lastTick, 700, 2 * GameRun::k_frameMs);

    const auto& shade = childOf<FRectangle>(*screen->m_playerWindow);
    ASSERT_TRUE(game.runUntil([&] { return shade.getAlpha() == 255; }, k_longMs));
    const std::int64_t black = game.now();
    ASSERT_TRUE(runUntilLeaving());
    EXPECT_NEAR(game.now() - black, 500, 2 * GameRun::k_frameMs);
}

/// Whether the sign of a new best comes up for a win of an amount, after the player's best of 500 in the game.
TEST(WonGame, IsANewBestOnlyAboveThePlayersBest)
{
    for (const auto& [amount, isBest] : {std::pair{500, false}, {501, true}}) {
        SCOPED_TRACE(amount);
        GameRun game;
        const ScreenId first = game.model().startMiniGame(k_screenStarling);
        game.model().humanPlayer()->addGameResult(
            {k_screenStarling, 0, Grade::k_win, true, game.model().humanPlayer(), std::vector{500}, {}, {}});
        BareGame& screen = showBareStarling(game);
        (void)first;
        game.run([&] {
            screen.m_cashWon = {amount};
            screen.endGame({Grade::k_win, true});
        });
        bool sawBest = false;
        ASSERT_TRUE(game.runUntil(
            [&] {
                sawBest |= screen.m_recordLayer->isVisible();
                return game.model().humanPlayer()->seasonWinnings() > 0;
            },
            k_longMs));
        EXPECT_EQ(sawBest, isBest);
    }
}

TEST_F(GameScreenTest, ASeasonThatCameUpToThePlayersBestIsARecord)
{
    const ScreenId first = game.model().startMiniGame(k_screenStarling);
    player().addWinnings(1000);
    player().updateBests();
    openUnderWay(first);
    end(Grade::k_loss);
    ASSERT_TRUE(game.runUntil([&] { return player().statistics(k_screenStarling).playCount() == 1; }, k_longMs));
    EXPECT_TRUE(game.model().show().isSeasonRecord);
}

/// The strike is stamped in a second and rests three; it flies into the plate's slot for the strikes so far in 400 ms
/// and is counted as it lands. The contestant's word comes 500 ms into the flight, and the result is filed a second
/// after the panel has come in, 800 ms later.
TEST_F(GameScreenTest, AStrikeIsStampedRestsAndFliesIntoItsSlotOnTime)
{
    const ScreenId first = game.model().startSingleShow();
    player().addStrike();
    player().hasSeenStrikeHelp = true;
    openUnderWay(first);
    end(Grade::k_loss);
    const FImage& strike = *screen->m_strikeImage;
    ASSERT_TRUE(game.runUntil([&] { return strike.isVisible(); }, k_longMs));
    const std::int64_t stamped = game.now();
    const FRect stampedRect = strike.getRect();

    ASSERT_TRUE(game.runUntil([&] { return strike.getRect() != stampedRect; }, k_longMs));
    EXPECT_NEAR(game.now() - stamped, 4000, 4 * GameRun::k_frameMs);
    ASSERT_TRUE(game.runUntil([&] { return player().strikes() == 2; }));
    EXPECT_NEAR(game.now() - stamped, 4400, 4 * GameRun::k_frameMs);
    EXPECT_EQ(strike.getRect(), screen->contestantPanel()->namePlate().markRectOnScreen(1));
    ASSERT_TRUE(game.runUntil([&] { return player().statistics(k_screenBiddersBench).loseCount == 1; }, k_longMs));
    EXPECT_NEAR(game.now() - stamped, 6300, 4 * GameRun::k_frameMs);
}

/// How many strikes the player had before the one stamped now.
class StrikeLineTest : public GameScreenTest, public testing::WithParamInterface<int> {};

TEST_P(StrikeLineTest, TheHostSaysOneOfTheTwoLinesOfThatStrike)
{
    const int before = GetParam();
    const ScreenId first = game.model().startSingleShow();
    for (int strike = 0; strike < before; ++strike)
        player().addStrike();
    player().hasSeenStrikeHelp = player().showInProgress = true;
    openUnderWay(first);
    end(Grade::k_loss);
    ASSERT_TRUE(game.runUntil([&] { return screen->m_strikeImage->isVisible(); }, k_longMs));
    const FHandle<FAudioSource> said = game.application().sound().currentSpeech();
    ASSERT_TRUE(said);
    const auto& lines = screen->m_strikeSpeech;
    const auto index = std::ranges::find(lines, said) - lines.begin();
    EXPECT_EQ(index / 2, before) << "line " << index;
}

INSTANTIATE_TEST_SUITE_P(All, StrikeLineTest, testing::Values(0, 1, 2),
                         [](const auto& test) { return fmt::format("After{}", test.param); });

/// A player who is out already, as a damaged save may have it, is stamped in silence: the host has no fourth line.
TEST_F(GameScreenTest, APlayerWhoIsOutHearsNoStrikeLine)
{
    const ScreenId first = game.model().startSingleShow();
    for (int strike = 0; strike < 3; ++strike)
        player().addStrike();
    player().hasSeenStrikeHelp = player().showInProgress = true;
    openUnderWay(first);
    end(Grade::k_loss);
    ASSERT_TRUE(game.runUntil([&] { return screen->m_strikeImage->isVisible(); }, k_longMs));
    EXPECT_FALSE(game.application().sound().currentSpeech());
    EXPECT_EQ(player().strikes(), 3);
}

TEST_F(GameScreenTest, TheLoseSoundChimesThreeTimesASecondApart)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    GameSound& sound = game.application().sound();
    const auto chimed = [&] { return sound.lastEffect() == screen->m_loseSound; };
    // Another sound after each chime lets the next one be heard.
    const auto hushed = [&] { game.run([&] { sound.playSoundEffect(screen->m_successSound); }); };
    game.run([&] { screen->playLoseChimes(); });
    EXPECT_TRUE(chimed());
    const std::int64_t start = game.now();
    for (const int ms : {1000, 2000}) {
        hushed();
        ASSERT_TRUE(game.runUntil(chimed));
        EXPECT_NEAR(game.now() - start, ms, GameRun::k_frameMs);
    }
    hushed();
    EXPECT_FALSE(game.runUntil(chimed, 3000));
}

TEST_F(GameScreenTest, TheApplauseAfterALossIsEitherOfTheHousesTwo)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    GameSound& sound = game.application().sound();
    std::set<const FAudioSource*> heard;
    for (int time = 0; time < 24; ++time) {
        game.run([&] {
            sound.playSoundEffect(screen->m_successSound);
            screen->playApplause();
        });
        heard.insert(sound.lastEffect().get());
    }
    EXPECT_EQ(heard,
              (std::set<const FAudioSource*>{screen->m_applauseSounds[0].get(), screen->m_applauseSounds[1].get()}));
}

/// A press elsewhere than on the box's buttons completes the typing of a line that may be skipped, and of no other;
/// in a pause it completes nothing.
TEST_F(GameScreenTest, APressCompletesOnlyALineThatMayBeSkippedAndNothingInAPause)
{
    struct Case {
        bool skippable;
        bool paused;
        bool completed;
    };
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    DialogueBox& box = *screen->dialogueBox();
    for (const auto& [skippable, paused, completed] :
         {Case{true, false, true}, {false, false, false}, {true, true, false}}) {
        SCOPED_TRACE(testing::Message() << skippable << paused);
        game.run([&] {
            box.setPlacementAtOnce(DialogueBox::k_docked);
            box.showText(makeText(std::wstring(40, L'a')), [] {}, {.skippable = skippable});
            game.application().setPaused(paused);
        });
        game.click(k_nowhere);
        EXPECT_EQ(box.isTyping(), !completed);
        game.run([&] { game.application().setPaused(false); });
    }
}

TEST_F(GameScreenTest, NoKeyCompletesALineOrEndsAPause)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    DialogueBox& box = *screen->dialogueBox();
    const auto pressEveryKey = [&] {
        for (const KeyCode key : {KeyCode{k_keyEnter}, KeyCode{k_keyEscape}, KeyCode{' '}, KeyCode{'a'}, KeyCode{'5'},
                                  KeyCode{k_keyRight}, KeyCode{k_keyTab}, KeyCode{k_keyF1}, KeyCode{k_keyBackspace}}) {
            game.pressKey(key);
            game.send({.kind = platform::WindowEvent::k_keyRepeat, .key = key});
        }
    };
    game.run([&] {
        box.setPlacementAtOnce(DialogueBox::k_docked);
        box.showText(makeText(std::wstring(400, L'a')), [] {}, {.skippable = true});
    });
    pressEveryKey();
    EXPECT_TRUE(box.isTyping());

    game.run([&] { screen->pauseGame(); });
    pressEveryKey();
    EXPECT_TRUE(game.application().isPaused());
    EXPECT_TRUE(screen->m_pauseMenuLayer->isVisible());
}

TEST_F(GameScreenTest, LeavesOnceHoweverOftenItIsAskedTo)
{
    openUnderWay(game.model().startSingleShow());
    FHandle<FScreen> held;
    game.run([&] { held = game.application().getScreen(game.application().currentScreenId().value()); });
    game.run([&] { screen->nextGamePhase(); });
    const auto phase = game.model().currentPhase();
    const auto next = game.application().pendingScreen();
    game.run([&] { screen->nextGamePhase(); });
    EXPECT_EQ(game.model().currentPhase(), phase);
    EXPECT_EQ(game.application().pendingScreen(), next);
}

/// A game over and a show over lead on as leaving does, and only once, whichever ways are asked.
TEST(GameOver, AndShowOverLeaveForTheShowsNextScreenOnce)
{
    using Way = void (GameScreen::*)();
    const auto leave = [](std::initializer_list<Way> ways) {
        GameRun game;
        game.model().show().opening = OpeningKind::k_none;
        BareGame& screen = game.show<BareGame>(game.model().startSingleShow());
        game.advance(600);
        // The screen that is left goes with the loading screen unless it is held.
        FHandle<FScreen> held;
        game.run([&] { held = game.application().getScreen(game.application().currentScreenId().value()); });
        for (const Way way : ways)
            game.run([&] { (screen.*way)(); });
        return std::pair(game.model().currentPhase(), game.application().pendingScreen());
    };
    const auto expected = leave({&GameScreen::nextGamePhase});
    ASSERT_NE(expected.second, k_screenHub);
    EXPECT_EQ(leave({&GameScreen::onGameOver}), expected);
    EXPECT_EQ(leave({&GameScreen::onShowOver}), expected);
    EXPECT_EQ(leave({&GameScreen::onShowOver, &GameScreen::onGameOver, &GameScreen::nextGamePhase}), expected);
}

/// The log tells, as a screen comes up and as it is left, whether it was waiting to close: to file a result that won
/// nothing, or to leave.
TEST(ClosingLog, TellsWhetherTheScreenWasOnItsWayOut)
{
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "left while it waits" : "left on time");
        GameRun game;
        std::vector<std::string> lines;
        gameLog.setActive(true);
        setLogOutput([&](std::string_view line) { lines.emplace_back(line.substr(0, line.find(" [ @"))); });
        BareGame& screen = showBareStarling(game);
        FHandle<FScreen> held;
        game.run([&] { held = game.application().getScreen(k_screenStarling); });
        game.run([&] { screen.endGame({Grade::k_loss, false, game.model().humanPlayer()}); });
        if (early) {
            ASSERT_TRUE(game.runUntil([&] { return screen.m_information->isRunning(); }));
            ASSERT_TRUE(game.runUntil([&] { return !screen.m_information->isRunning(); }));
            game.advance(500);
            game.run([&] { screen.nextGamePhase(); });
        } else {
            ASSERT_TRUE(game.runUntil([&] { return !game.application().isInputEnabled(); }, k_longMs));
        }
        setLogOutput({});
        gameLog.setActive(false);
        const auto after = [&](std::string_view heading) {
            const auto line = std::ranges::find(lines, heading);
            return line != lines.end() && line + 1 != lines.end() ? *(line + 1) : std::string();
        };
        EXPECT_EQ(after("GameScreen::onPrime"), "m_timerNextPhase is running? 0");
        EXPECT_EQ(after("GameScreen::nextGamePhase()"),
                  early ? "m_timerNextPhase is running? 1" : "m_timerNextPhase is running? 0");
    }
}

/// The bare game, up with no opening as a show's first screen, loses on the player's third strike, so that the show
/// ends on the panel.
BareGame& loseOnTheThirdStrike(GameRun& game, ScreenId first)
{
    Profile& player = *game.model().humanPlayer();
    player.addStrike();
    player.addStrike();
    player.hasSeenStrikeHelp = player.showInProgress = true;
    game.model().show().opening = OpeningKind::k_none;
    BareGame& screen = game.show<BareGame>(first);
    game.advance(600);
    game.run([&] { screen.endGame({Grade::k_loss, false, game.model().humanPlayer()}); });
    return screen;
}

/// The season's winnings are counted up on the panel in tenths, a tick each; the card flips once nothing is left.
TEST(EndOfShowPanel, CountsTheWinningsInTenthsWithATickEachAndThenFlipsTheCard)
{
    struct Case {
        int winnings;
        std::vector<std::wstring> amounts;
    };
    for (const auto& [winnings, amounts] : {Case{1005,
                                                 {L"$0", L"$100", L"$200", L"$300", L"$400", L"$500", L"$600", L"$700",
                                                  L"$800", L"$900", L"$1,000", L"$1,005"}},
                                            Case{5, {L"$0", L"$1", L"$2", L"$3", L"$4", L"$5"}}, Case{0, {L"$0"}}}) {
        SCOPED_TRACE(winnings);
        GameRun game;
        const ScreenId first = game.model().startSingleShow();
        game.model().humanPlayer()->addWinnings(winnings);
        BareGame& screen = loseOnTheThirdStrike(game, first);
        ASSERT_TRUE(game.runUntil([&] { return screen.m_endWinnings->isVisible(); }, k_longMs));

        // When each amount was first shown, and whether the tick was heard with it, counted from the fade-in.
        const std::int64_t fadeIn = game.now();
        std::vector<std::wstring> shown;
        std::vector<std::int64_t> times;
        int ticks = 0;
        ASSERT_TRUE(game.runUntil(
            [&] {
                const std::wstring amount(textOf(screen.m_endAmountLabel->getText()));
                if (noteChange(shown, amount)) {
                    times.push_back(game.now() - fadeIn);
                    ticks += game.application().sound().lastEffect() == screen.m_endTickSound;
                }
                return screen.m_endFlipBox->isVisible();
            },
            k_longMs));
        const std::int64_t flipped = game.now() - fadeIn;

        EXPECT_EQ(shown, amounts);
        EXPECT_EQ(ticks, static_cast<int>(amounts.size()) - 1);
        // The first amount when the fade-in ends, then one every 100 ms, and the card 110 ms after the last.
        for (std::size_t step = 1; step < times.size(); ++step)
            EXPECT_NEAR(times[step], 400 + 100 * step, GameRun::k_frameMs) << step;
        EXPECT_NEAR(flipped, 510 + 100 * (times.size() - 1), GameRun::k_frameMs);
    }
}

/// The winnings come 1107 ms after the panel. The card flips for 400 ms; a season above the best before then has its
/// new best blink six times, and the prompt follows the buttons' slide of 300 ms.
TEST(EndOfShowPanel, CelebratesANewBestOnlyAboveTheBestBeforeAndThenAsks)
{
    for (const auto& [best, newBest] : {std::pair{1004, true}, {1005, false}}) {
        SCOPED_TRACE(best);
        GameRun game;
        Profile& player = *game.model().humanPlayer();
        const ScreenId first = game.model().startSingleShow();
        player.addWinnings(best);
        player.updateBests();
        player.addWinnings(1005 - best);
        BareGame& screen = loseOnTheThirdStrike(game, first);
        ASSERT_TRUE(game.runUntil([&] { return screen.m_endPanel->isVisible(); }, k_longMs));
        const std::int64_t presented = game.now();
        ASSERT_TRUE(game.runUntil([&] { return screen.m_endWinnings->isVisible(); }));
        EXPECT_NEAR(game.now() - presented, 1107, 2 * GameRun::k_frameMs);
        ASSERT_TRUE(game.runUntil([&] { return screen.m_endFlipBox->isVisible(); }, k_longMs));
        const std::int64_t flipped = game.now();
        ASSERT_TRUE(game.runUntil([&] { return screen.m_endPromptLabel->isVisible(); }, k_longMs));
        EXPECT_NEAR(game.now() - flipped, newBest ? 4300 : 700, 3 * GameRun::k_frameMs);
        EXPECT_EQ(screen.m_endNewBest->isVisible(), newBest);
    }
}

/// A show lost at its last try ends on a few words of comfort: the first 1271 ms after the panel, the other two 451 ms
/// later, and the question 800 ms after those, once they have faded in and the buttons have slid up. Nothing is
/// counted, no card turns and no music starts.
TEST(EndOfShowPanel, ALostShowComfortsThePlayerWithoutMusicOrWinnings)
{
    GameRun game;
    game.model().startShow();
    game.model().show().biddingRound = Show::k_biddingTries - 1;
    game.model().show().opening = OpeningKind::k_none;
    BareGame& screen = game.show<BareGame>(k_screenBiddersBench);
    game.advance(600);
    game.run([&] { screen.endGame({Grade::k_loss, false, game.model().humanPlayer()}); });
    ASSERT_TRUE(game.runUntil([&] { return screen.m_endPanel->isVisible(); }, k_longMs));
    const std::int64_t presented = game.now();

    std::array<std::int64_t, 3> textsFrom{-1, -1, -1};
    bool counted = false;
    bool turned = false;
    bool music = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            for (std::size_t i = 0; i < textsFrom.size(); ++i) {
                const FImage& text = *screen.m_endPlainTexts[i];
                if (textsFrom[i] < 0 && text.isVisible() && text.getAlpha() > 0)
                    textsFrom[i] = game.now() - presented;
            }
            counted |= screen.m_endWinnings->isVisible();
            turned |= screen.m_endFlipBox->isVisible();
            music |= game.application().sound().musicChannel().trackSample() == screen.m_endMusic;
            return screen.m_endPromptLabel->isVisible();
        },
        k_longMs));
    EXPECT_NEAR(textsFrom[0], 1271, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(textsFrom[1], 1722, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(textsFrom[2], 1722, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(game.now() - presented, 2522, 3 * GameRun::k_frameMs);
    EXPECT_FALSE(counted);
    EXPECT_FALSE(turned);
    EXPECT_FALSE(music);
}

/// Either panel dims the screen to alpha 80 in 800 ms and plays its animation at 41 ms a picture, looping. At 738 ms
/// the figure wins in the celebration, then claps; in the plain panel it loses, then idles. The celebration's burst
/// lasts a second from 1107 ms; the plain panel's first words slide in for 416 ms from 50 pixels above.
TEST(EndOfShowPanel, DimsTheStageAndActsTheFigurePartOfItsVariant)
{
    for (const bool celebration : {true, false}) {
        SCOPED_TRACE(celebration);
        GameRun game;
        BareGame* shown = nullptr;
        if (celebration) {
            shown = &loseOnTheThirdStrike(game, game.model().startSingleShow());
        } else {
            game.model().startShow();
            game.model().show().biddingRound = Show::k_biddingTries - 1;
            game.model().show().opening = OpeningKind::k_none;
            shown = &game.show<BareGame>(k_screenBiddersBench);
            game.advance(600);
            game.run([&] { shown->endGame({Grade::k_loss, false, game.model().humanPlayer()}); });
        }
        BareGame& screen = *shown;
        ASSERT_TRUE(game.runUntil([&] { return screen.m_endPanel->isVisible(); }, k_longMs));
        const std::int64_t presented = game.now();
        const auto since = [&] { return static_cast<int>(game.now() - presented); };
        const FWidget& button = *screen.m_endContinueButton;
        const int place = button.getPosition().y;
        const Avatar& figure = *childOf<AvatarSceneWidget>(*screen.m_endPanel).avatar(0);
        const auto& frames = dynamic_cast<const FAssetProxy&>(*screen.m_endAnimationImage->getImage());

        // What each frame showed, by the time from the panel.
        struct Seen {
            int stage = 0;
            int frame = 0;
            int backdrop = 0;
            AnimationKind acting{};
            bool burst = false;
            bool card = false;
            float turned = 0;
            int cardAlpha = 0;
            int wordsTop = 0;
            std::array<int, 3> wordsAlpha{};
            int buttonTop = 0;
            int winnings = 0;
            int buttonAlpha = 0;
        };
        std::map<int, Seen> seen;
        const FImage& card = *screen.m_endFlipCard;
        while (since() < 5000) {
            game.frame();
            seen[since()] = {static_cast<int>(screen.m_endStage->getOwnScale().x * 1000),
                             frames.currentFrame(),
                             screen.m_endBackdrop->getAlpha(),
                             figure.currentKind(),
                             screen.m_endBurstImage->isVisible(),
                             screen.m_endFlipBox->isVisible(),
                             screen.m_endFlipBox->getRotation(),
                             card.getAlpha(),
                             screen.m_endPlainTexts[0]->getPosition().y,
                             {screen.m_endPlainTexts[0]->getAlpha(), screen.m_endPlainTexts[1]->getAlpha(),
                              screen.m_endPlainTexts[2]->getAlpha()},
                             button.getPosition().y,
                             screen.m_endAmountLabel->getAlpha(),
                             button.getAlpha()};
        }
        const auto at = [&](int ms) { return *seen.lower_bound(ms); };
        const auto first = [&](auto&& when) { return std::ranges::find_if(seen, when)->first; };

        // The stage grows from a tenth to 1.04 in 300 ms, and back to its size in 300 more.
        EXPECT_NEAR(at(150).second.stage, 100 + 940 * at(150).first / 300, 60);
        EXPECT_NEAR(at(400).second.backdrop, 80 * at(400).first / 800, 2);
        EXPECT_EQ(at(800 + GameRun::k_frameMs).second.backdrop, 80);
        EXPECT_NEAR(at(500).second.frame, at(500).first / 41, 1);
        // Past the end of its pictures, the animation starts again.
        EXPECT_LT(at((frames.getFrameCount() - 1) * 41 + 3 * GameRun::k_frameMs).second.frame, 3);
        const AnimationKind acted = celebration ? k_animWinMedium : k_animLoseSmall;
        EXPECT_EQ(at(738 - GameRun::k_frameMs).second.acting, k_animMenuLoop);
        EXPECT_EQ(at(738 + GameRun::k_frameMs).second.acting, acted);
        if (celebration) {
            EXPECT_FALSE(at(1107 - 2 * GameRun::k_frameMs).second.burst);
            // The winnings fade in for 500 ms.
            EXPECT_NEAR(at(1107 + 250).second.winnings, 255 * (at(1107 + 250).first - 1107) / 500, 18);
            EXPECT_TRUE(at(2107 - 2 * GameRun::k_frameMs).second.burst);
            EXPECT_FALSE(at(2107 + 2 * GameRun::k_frameMs).second.burst);
            // The card turns to 180 degrees in 400 ms as it fades in for 200 and out for 200.
            const int flipped = first([](const auto& entry) { return entry.second.card; });
            const auto [half, halfWay] = at(flipped + 200);
            EXPECT_NEAR(halfWay.turned, 180.0f * (half - flipped) / 400, 180.0f * GameRun::k_frameMs / 400);
            EXPECT_NEAR(halfWay.cardAlpha, 255, 255 * 2 * GameRun::k_frameMs / 200 + 1);
            EXPECT_FLOAT_EQ(at(flipped + 400 + GameRun::k_frameMs).second.turned, 180);
            EXPECT_EQ(at(flipped + 400 + GameRun::k_frameMs).second.cardAlpha, 0);
        } else {
            // The first words slide down 50 pixels in 416 ms; the second line fades in for 500 ms, the third for 416.
            const int top = at(1271).second.wordsTop;
            EXPECT_NEAR(at(1271 + 208).second.wordsTop - top, 50 * (at(1271 + 208).first - 1271) / 416, 3);
            const auto [late, words] = at(1722 + 208);
            EXPECT_NEAR(words.wordsAlpha[1], 255 * (late - 1722) / 500, 9);
            EXPECT_NEAR(words.wordsAlpha[2], 255 * (late - 1722) / 416, 9);
        }
        // The buttons slide up 40 pixels in 300 ms.
        const int slid = first([&](const auto& entry) { return entry.second.buttonTop > place; });
        EXPECT_NEAR(at(slid + 200).second.buttonTop - place, 40 - 40 * (at(slid + 200).first - slid) / 300, 3);
        EXPECT_NEAR(at(slid + 150).second.buttonAlpha, 255 * (at(slid + 150).first - slid) / 300, 18);
        // The figure stands behind the burst.
        const auto& parts = screen.m_endPanel->children();
        const auto depth = [&](const FWidget& part) {
            return std::ranges::find_if(parts, [&](const auto& child) { return child.get() == &part; }) - parts.begin();
        };
        EXPECT_LT(depth(childOf<AvatarSceneWidget>(*screen.m_endPanel)), depth(*screen.m_endBurstImage));
        ASSERT_TRUE(game.runUntil([&] { return figure.currentKind() != acted; }, k_longMs));
        EXPECT_EQ(figure.currentKind(), celebration ? k_animClapHappy : k_animIdle);
    }
}

TEST_F(GameScreenTest, APressOnTheBoxsButtonsLeavesTheLineTypingAndOneElsewhereCompletesIt)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    DialogueBox& box = *screen->dialogueBox();
    game.run([&] {
        box.setPlacementAtOnce(DialogueBox::k_docked);
        box.showText(makeText(std::wstring(40, L'a')), [] {});
    });
    const std::optional<FPoint> onPause = game.findPointOn(*screen->m_pause);
    ASSERT_TRUE(onPause);
    game.press(*onPause);
    game.release(k_nowhere);
    EXPECT_TRUE(box.isTyping());
    EXPECT_FALSE(game.application().isPaused());

    // So does the "?" that replays the hints.
    game.run([&] {
        screen->addPopup(makeText(L"Here"), PopupSide::k_rightRising, MessagePopup::Anchor(FPoint{400, 300}));
    });
    const std::optional<FPoint> onReplay = game.findPointOn(*screen->m_replayPopups);
    ASSERT_TRUE(onReplay);
    game.press(*onReplay);
    game.release(k_nowhere);
    EXPECT_TRUE(box.isTyping());

    game.click(k_nowhere);
    EXPECT_FALSE(box.isTyping());
    EXPECT_EQ(box.typedText().size(), 40u);
}

/// A still product is shown for five seconds, or until its description has been said if that takes longer; the
/// screen hears of it 50 ms later.
/// The box's buttons keep a press to themselves as far as their edges, and no further.
TEST_F(GameScreenTest, APressCompletesTheLineFromTheFirstPixelOutsideThePauseButton)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    DialogueBox& box = *screen->dialogueBox();
    game.run([&] { box.setPlacementAtOnce(DialogueBox::k_docked); });
    game.advance(300);
    const FRect button = screen->m_pause->screenRect();
    const FPoint middle = button.center();
    struct Case {
        FPoint point;
        bool completes;
    };
    for (const auto& [point, completes] : {Case{{button.left, button.top}, false},
                                           {{button.right - 1, button.bottom - 1}, false},
                                           {{button.left - 1, middle.y}, true},
                                           {{button.right, middle.y}, true},
                                           {{middle.x, button.top - 1}, true},
                                           {{middle.x, button.bottom}, true}}) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        game.run([&] { box.showText(makeText(std::wstring(40, L'a')), [] {}); });
        game.press(point);
        game.release(k_nowhere);
        EXPECT_EQ(box.isTyping(), !completes);
        ASSERT_FALSE(game.application().isPaused());
    }
}

TEST_F(GameScreenTest, HearsOfAStillProduct50MillisecondsAfterItsTimeAndItsDescriptionAreOver)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    std::int64_t described = -1;
    gameLog.setActive(true);
    setLogOutput([&](std::string_view line) {
        if (line.find("text done") != std::string_view::npos)
            described = game.now();
    });
    const ProductList products = game.model().products().findProducts({.count = 1000});
    const auto still = std::ranges::find_if(products, [](const ProductRef& product) {
        return !service<FFileModule>().findFile(product->mediaFile(".theora")) &&
               !service<FFileModule>().findFile(product->mediaFile(".vorbis"));
    });
    ASSERT_NE(still, products.end());
    game.run([&] { screen->presentProduct(*still); });
    const std::int64_t start = game.now();
    const bool shown = game.runUntil([&] { return screen->productsShown > 0; }, k_longMs);
    setLogOutput({});
    gameLog.setActive(false);
    ASSERT_TRUE(shown);
    ASSERT_GE(described, 0);
    const std::int64_t heardAfter = game.now() - std::max(start + 5000, described);
    EXPECT_GE(heardAfter, 50);
    EXPECT_LE(heardAfter, 50 + 2 * GameRun::k_frameMs);
}

TEST_F(GameScreenTest, AScreenPrimedAgainFindsNoPopupAndNoReplayButton)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    game.run([&] {
        screen->addPopup(makeText(L"Here"), PopupSide::k_rightRising, MessagePopup::Anchor(FPoint{400, 300}));
    });
    ASSERT_TRUE(screen->m_replayPopups->isVisible());
    game.run([&] { screen->onPrime(); });
    EXPECT_TRUE(screen->popups().empty());
    EXPECT_FALSE(screen->m_replayPopups->isVisible());
    // The screen's own start of a visit comes first, while the last visit's popup is still there.
    EXPECT_THAT(screen->popupsAtPrime, testing::ElementsAre(0u, 1u));
}

TEST_F(GameScreenTest, AScreenPrimedAgainStartsAGameOfItsOwn)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    end(Grade::k_win, 1000);
    ASSERT_TRUE(game.runUntil([&] { return player().statistics(k_screenStarling).playCount() == 1; }, k_longMs));
    game.run([&] { screen->onPrime(); });
    EXPECT_FALSE(screen->result());
    EXPECT_FALSE(screen->isFinished());
    EXPECT_TRUE(screen->m_cashWon.empty());
    EXPECT_LE(screen->elapsedMs(), GameRun::k_frameMs);

    game.advance(1000);
    game.run([&] { screen->endGame({Grade::k_loss, false, game.model().humanPlayer()}); });
    ASSERT_TRUE(screen->result());
    EXPECT_TRUE(screen->result()->cash.empty());
    EXPECT_NEAR(screen->result()->elapsedMs, 1000, 2 * GameRun::k_frameMs);
}

TEST_F(GameScreenTest, TellsOnceThatAProductHasBeenShown)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    game.run([&] { screen->presentProduct(game.model().products().pickRandomProduct(0)); });
    game.advance(1000);
    EXPECT_EQ(screen->productsShown, 0);
    game.advance(30'000);
    EXPECT_EQ(screen->productsShown, 1);
}

/// The portal's options, from an update archive, let the advertisements of the products be clicked.
void allowClickableAds(GameRun& game, const TemporaryFolder& folder)
{
    const std::string_view params = "<root><allowsClickableAds>true</allowsClickableAds></root>";
    folder.write("update01.u01", writeZipArchive(std::array{
                                     FZipMember::pack("OnlineParams.xml", Bytes(params.begin(), params.end()))}));
    service<FFileModule>().mountArchive(folder.path("update01.u01"));
    game.run([&] {
        game.application().loadStep(VLVOOnlineUserInterface::k_loadModel);
        game.application().flags().firstRun = false;
    });
    ASSERT_TRUE(game.application().onlineParams().allowsClickableAds);
}

ProductRef linkedProduct(GameRun& game)
{
    const auto linked = makeHandle<Product>(*game.model().products().pickRandomProduct(0));
    linked->link = L"http://example.org/";
    return linked;
}

/// A product with an advertisement sparkles for 1500 ms of its presentation. A press on it is an ad click only once
/// it is uncovered, and never in a pause.
TEST(ProductMedia, AnAdvertisementSparklesForASecondAndAHalfAndIsClickedOnlyUncoveredAndOutOfAPause)
{
    GameRun game;
    const TemporaryFolder folder;
    allowClickableAds(game, folder);
    BareGame& screen = showBareStarling(game);
    const auto linked = makeHandle<Product>(*linkedProduct(game));
    linked->isClickable = true;
    FHandle<ProductWidget> widget;
    game.run([&] {
        widget = screen.makeChild<ProductWidget>(screen, screen.dialogueBox());
        widget->setCenter({400, 300});
        widget->setProduct(linked);
    });
    game.frame();
    const FPoint middle = widget->mapToScreen(widget->getRect().center());
    game.click(middle);
    EXPECT_FALSE(widget->takeAdClick());

    game.run([&] { widget->present([] {}); });
    const std::int64_t start = game.now();
    const FImage& sparkle = *widget->getFrame();
    game.advance(1500 - 2 * GameRun::k_frameMs);
    EXPECT_TRUE(sparkle.isVisible());
    game.advance(static_cast<int>(start + 1500 + 2 * GameRun::k_frameMs - game.now()));
    EXPECT_FALSE(sparkle.isVisible());

    game.run([&] { game.application().setPaused(true); });
    game.click(middle);
    EXPECT_FALSE(widget->takeAdClick());
    game.run([&] { game.application().setPaused(false); });
    game.click(middle);
    EXPECT_TRUE(widget->takeAdClick());
}

TEST(ProductHelp, AProductWithALinkWhereAdsMayBeClickedIsOfferedInOrangeAndOnTheBenchInTheUsualInk)
{
    for (const bool onTheBench : {false, true}) {
        SCOPED_TRACE(onTheBench ? "the bench" : "a pricing game");
        GameRun game({.pictures = true});
        const TemporaryFolder folder;
        allowClickableAds(game, folder);
        game.model().show().opening = OpeningKind::k_none;
        auto& screen =
            game.show<BareGame>(onTheBench ? k_screenBiddersBench : game.model().startMiniGame(k_screenStarling));
        game.advance(600);

        const ProductRef linked = linkedProduct(game);
        game.run([&] { screen.presentProduct(linked); });
        game.advance(600);
        const auto& help = childOf<MessagePopup>(screen);
        ASSERT_TRUE(help.isVisible());
        const Bitmap bubble = game.takePicture().cropped(help.getRect());
        const auto orange = std::ranges::count_if(
            bubble.pixels, [](FColor c) { return c.r > 200 && c.g > 70 && c.g < 140 && c.b < 50; });
        EXPECT_EQ(orange > 200, !onTheBench) << orange << " orange pixels";
    }
}

TEST(ProductHelp, IsOfferedToAPlayerOnlyOnce)
{
    GameRun game;
    const TemporaryFolder folder;
    allowClickableAds(game, folder);
    BareGame& screen = showBareStarling(game);
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered);
        game.run([&] { screen.presentProduct(linkedProduct(game)); });
        game.advance(600);
        EXPECT_EQ(std::ranges::count_if(screen.children(),
                                        [](const FHandle<FWidget>& child) {
                                            return dynamic_cast<const MessagePopup*>(child.get()) && child->isVisible();
                                        }),
                  offered ? 1 : 0);
        game.click(k_nowhere);
        game.run([&] { screen.removeChild(screen.lastProduct); });
    }
}

/// The help is for a player alone on the stage, in a season or a show; a show between friends goes without it.
TEST(ProductHelp, IsOfferedInASeasonAndAShowButNotBetweenFriends)
{
    const struct {
        const char* name;
        void (*start)(VLVOModel&);
        bool offered;
    } shows[] = {{"season", [](VLVOModel& model) { model.startSingleShow(); }, true},
                 {"game alone", [](VLVOModel& model) { model.startMiniGame(k_screenStarling); }, true},
                 {"one show", [](VLVOModel& model) { model.startShow(); }, true},
                 {"friends",
                  [](VLVOModel& model) {
                      model.startMultiShow({model.humanPlayer(), model.roster().createProfile()});
                  },
                  false}};
    for (const auto& [name, start, offered] : shows) {
        SCOPED_TRACE(name);
        GameRun game;
        const TemporaryFolder folder;
        allowClickableAds(game, folder);
        start(game.model());
        game.model().show().opening = OpeningKind::k_none;
        auto& screen = game.show<BareGame>(k_screenStarling);
        game.advance(600);
        game.run([&] { screen.presentProduct(linkedProduct(game)); });
        game.advance(600);
        EXPECT_EQ(std::ranges::any_of(screen.children(),
                                      [](const FHandle<FWidget>& child) {
                                          return dynamic_cast<const MessagePopup*>(child.get()) && child->isVisible();
                                      }),
                  offered);
    }
}

/// While the site of a clicked product is offered the show's music plays lower, and once the offer is gone it is
/// back at its level.
TEST(ProductAdvertisement, LowersTheShowsSoundWhileItsSiteIsOffered)
{
    GameRun game({.makeSound = [] { return std::make_unique<RecordingSoundOutput>(); }});
    auto& output = dynamic_cast<RecordingSoundOutput&>(*context().platform().sound);
    const TemporaryFolder folder;
    allowClickableAds(game, folder);
    BareGame& screen = showBareStarling(game);
    const auto product = makeHandle<Product>(*linkedProduct(game));
    product->isClickable = true;
    game.run([&] { screen.presentProduct(product, FPoint{400, 300}); });
    game.advance(6000);
    game.click(k_nowhere);
    const auto tune = makeHandle<FSample>();
    tune->setWhole({.channels = 1, .sampleRate = 8000}, std::vector<std::int16_t>(8 * 60'000, 8000));
    game.run([&] { game.application().sound().playMusic(tune); });
    const auto heard = [&] {
        game.advance(300);
        std::vector<std::int16_t> last(output.left.end() - 2205, output.left.end());
        std::ranges::nth_element(last, last.begin() + std::ssize(last) / 2);
        return last[last.size() / 2];
    };
    const int level = heard();
    ASSERT_GT(level, 100);
    game.click(*screen.lastProduct);
    game.advance(100);
    ASSERT_TRUE(screen.m_adLayer->isVisible());
    EXPECT_LT(heard(), level * 3 / 4);
    game.click(*screen.m_adCloseButton);
    EXPECT_FALSE(screen.m_adLayer->isVisible());
    EXPECT_EQ(heard(), level);
}

/// The help stands on the side of the product that faces the middle of the screen, and hangs from the product in
/// the upper half or rises to it in the lower half; the middle itself counts as right and upper.
TEST(ProductHelp, StandsOnTheSideOfTheProductThatFacesTheMiddleOfTheScreen)
{
    struct Case {
        FPoint centre;
        bool onTheLeft;
        bool hangs;
    };
    GameRun game;
    const TemporaryFolder folder;
    allowClickableAds(game, folder);
    BareGame& screen = showBareStarling(game);
    for (const auto& [centre, onTheLeft, hangs] : {Case{{400, 300}, true, true},
                                                   {{399, 301}, false, false},
                                                   {{399, 300}, false, true},
                                                   {{400, 301}, true, false}}) {
        SCOPED_TRACE(testing::Message() << centre.x << ", " << centre.y);
        game.model().humanPlayer()->hasSeenAdClickableHelp = false;
        game.run([&] { screen.presentProduct(linkedProduct(game), centre); });
        game.advance(600);
        const auto help = std::ranges::find_if(screen.children(), [](const FHandle<FWidget>& child) {
            return dynamic_cast<const MessagePopup*>(child.get()) && child->isVisible();
        });
        ASSERT_NE(help, screen.children().end());
        const FRect bubble = (*help)->screenRect();
        EXPECT_EQ(bubble.center().x < centre.x, onTheLeft);
        EXPECT_EQ(bubble.center().y > centre.y, hangs);
        game.click({400, 5});
        game.run([&] { screen.removeChild(screen.lastProduct); });
    }
}

TEST(ProductMedia, AProductFileThatCannotBeDecodedOrThatLoopsLeavesTheShowGoingOn)
{
    // A progressive frame header, which the decoder refuses.
    const Bytes progressive{0xFF, 0xD8, 0xFF, 0xC2, 0x00, 0x11, 0x08, 0x00, 0xF0, 0x01, 0x20, 0x03,
                            0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    // A loop of some eight seconds, and the same file with its loop's start and no length, which is refused.
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused sound" : "looped sound");
        GameRun game;
        auto& screen = showBareStarling(game);
        const ProductRef product = game.model().products().pickRandomProduct(0);

        Bytes sound = service<FFileModule>().findFiles("Sounds/cheerLoop-*.vorbis").at(0)->open()->readAll();
        const std::string_view length = "looplength=";
        const auto at = std::search(sound.begin(), sound.end(), length.begin(), length.end());
        ASSERT_NE(at, sound.end());
        if (refused)
            *at = 'x';
        const TemporaryFolder folder;
        const FZipMember members[] = {FZipMember::pack(product->mediaFile(".jpg"), progressive),
                                      FZipMember::pack(product->mediaFile(".vorbis"), sound)};
        folder.write("update01.u01", writeZipArchive(members));
        service<FFileModule>().mountArchive(folder.path("update01.u01"));

        game.run([&] { screen.presentProduct(product); });
        game.advance(60'000);
        EXPECT_EQ(screen.productsShown, 1);
        const auto& picture = childOf<FImage>(*screen.lastProduct);
        ASSERT_TRUE(picture.getImage());
        EXPECT_EQ(picture.getImage()->getSize(), (FSize{288, 240})) << "a plain card in place of the picture";
        const auto& caption = childOf<FLabel>(*screen.lastProduct);
        EXPECT_TRUE(caption.isVisible());
        EXPECT_EQ(textOf(caption.getText()), product->description(Language::k_english));
        game.run([&] { screen.lastProduct->setSize({107, 90}); });
        game.frame();
        EXPECT_EQ(textOf(caption.getText()), product->name) << "a small card keeps the product's name";
    }
}

TEST(ProductMedia, EachKindOfPictureOrFilmThatTheDecodersRefuseLeavesTheShowGoingOn)
{
    GameRun game;
    auto& screen = showBareStarling(game);

    const TemporaryFolder folder;
    std::string picture = "P6\n96 64\n255\n";
    for (int at = 0; at < 96 * 64 * 3; ++at)
        picture += static_cast<char>(at * 7 % 251);
    folder.write("picture.ppm", picture);
    folder.run("for kind in progressive grayscale 'restart 1' 'sample 2x1' arithmetic; do"
               "  cjpeg -$kind picture.ppm >\"$kind.jpg\"; done &&"
               " ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -pix_fmt yuv444p -c:v libtheora"
               " -f ogg film.ogv");
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"progressive.jpg", ".jpg"}, {"grayscale.jpg", ".jpg"},  {"restart 1.jpg", ".jpg"},
        {"sample 2x1.jpg", ".jpg"},  {"arithmetic.jpg", ".jpg"}, {"film.ogv", ".theora"}};
    const ProductList products = game.model().products().findProducts({.count = refused.size()});
    ASSERT_EQ(products.size(), refused.size());
    std::vector<FZipMember> members;
    for (std::size_t k = 0; k < refused.size(); ++k)
        members.push_back(FZipMember::pack(products[k]->mediaFile(refused[k].second), folder.read(refused[k].first)));
    folder.write("update01.u01", writeZipArchive(members));
    service<FFileModule>().mountArchive(folder.path("update01.u01"));

    for (std::size_t k = 0; k < refused.size(); ++k) {
        SCOPED_TRACE(refused[k].first);
        game.run([&] { screen.presentProduct(products[k]); });
        game.advance(30'000);
        EXPECT_EQ(screen.productsShown, static_cast<int>(k) + 1);
    }
}

/// The first product of the catalogue that comes with a film, or none.
ProductRef firstFilmedProduct(GameRun& game)
{
    const ProductList products = game.model().products().findProducts({.count = 1000});
    const auto filmed = std::ranges::find_if(products, [](const ProductRef& product) {
        return service<FFileModule>().findFile(product->mediaFile(".theora")) != nullptr;
    });
    return filmed == products.end() ? nullptr : *filmed;
}

TEST(ProductMedia, AFilmThatBreaksOffMidwayEndsThereAndTheShowGoesOn)
{
    GameRun game;
    auto& screen = showBareStarling(game);
    const ProductRef product = firstFilmedProduct(game);
    ASSERT_TRUE(product);

    // Its headers and first pages whole, and garbage from the middle on.
    Bytes film = service<FFileModule>().findFile(product->mediaFile(".theora"))->open()->readAll();
    for (std::size_t at = film.size() / 2; at < film.size(); at += 7)
        film[at] ^= 0x5A;
    const TemporaryFolder folder;
    folder.write("update01.u01", writeZipArchive(std::array{FZipMember::pack(product->mediaFile(".theora"), film)}));
    service<FFileModule>().mountArchive(folder.path("update01.u01"));

    game.run([&] { screen.presentProduct(product); });
    game.advance(60'000);
    EXPECT_EQ(screen.productsShown, 1);
}

TEST(ProductMedia, AGivenPictureStandsInForThePrizesOwnOrGivesACashPrizeOneUntilTheNextPrize)
{
    GameRun game;
    auto& screen = showBareStarling(game);
    const ProductRef product = game.model().products().findProducts({.count = 1}).front();
    const ProductRef cash = makeHandle<Product>(20'000, Language::k_english);
    const FHandle<FPixmap>& given = screen.m_prizeFlyerPictures[0];
    game.run([&] { screen.presentProduct(product); });
    game.advance(6000);
    const FImage& picture = childOf<FImage>(*screen.lastProduct);

    const auto shows = [&](const ProductRef& prize, bool withGiven) {
        game.run([&] {
            screen.lastProduct->setProduct(prize);
            if (withGiven)
                screen.lastProduct->setPicture(given);
            screen.lastProduct->showProduct();
        });
        game.frame();
        return picture.getImage();
    };
    EXPECT_EQ(shows(product, true), given);
    const FHandle<FPixmap> own = shows(product, false);
    EXPECT_TRUE(own && own != given) << "the next product has its own";
    EXPECT_EQ(shows(cash, true), given) << "a cash prize, which has no picture of its own";
}

TEST(ProductMedia, AProductWithAnAnimationOfItsOwnShowsItsPictureAndNotItsFilm)
{
    GameRun game;
    auto& screen = showBareStarling(game);
    const ProductRef product = firstFilmedProduct(game);
    ASSERT_TRUE(product);

    const auto shownAfterASecond = [&] {
        game.run([&] { screen.presentProduct(product); });
        game.advance(1000);
        const FHandle<FPixmap> shown = childOf<FImage>(*screen.lastProduct).getImage();
        game.run([&] { screen.lastProduct->showProduct(); });
        return shown == childOf<FImage>(*screen.lastProduct).getImage();
    };
    EXPECT_FALSE(shownAfterASecond()) << "its film";
    const TemporaryFolder folder;
    folder.write("update01.u01", writeZipArchive(std::array{FZipMember::pack(product->mediaFile(".swf"), Bytes{1})}));
    service<FFileModule>().mountArchive(folder.path("update01.u01"));
    EXPECT_TRUE(shownAfterASecond()) << "its picture";
}

TEST(ProductCaption, TheDescriptionStaysUnderThePictureInThePlayersLanguage)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        SCOPED_TRACE(language == Language::k_english ? "English" : "French");
        GameRun game({.language = language});
        auto& screen = showBareStarling(game);

        const ProductDatabase& products = game.model().products();
        const ProductList all = products.findProducts({.count = products.productCount()});
        ASSERT_GT(all.size(), 100U);
        game.run([&] { screen.presentProduct(all.front()); });
        const auto& caption = childOf<FLabel>(*screen.lastProduct);
        game.advance(30'000);
        ASSERT_EQ(screen.productsShown, 1);
        EXPECT_TRUE(caption.isVisible()) << "gone once the host has read it";

        // Every description fits the band of a card of the usual size, in a font that can still be read.
        for (const ProductRef& product : all) {
            game.run([&] {
                screen.lastProduct->setProduct(product);
                screen.lastProduct->showProduct();
            });
            game.frame();
            EXPECT_EQ(textOf(caption.getText()), product->description(language));
            const FSize extent = caption.getTextExtent();
            EXPECT_TRUE(extent.width <= caption.getWidth() && extent.height <= caption.getHeight())
                << FString::toUtf8(product->description(language)) << " takes " << extent.width << " x "
                << extent.height;
            EXPECT_GE(caption.lineHeight(), 13) << FString::toUtf8(product->description(language));
        }

        // On a narrow card, a description that only type under size 12 would hold (which sets ten capitals M in
        // less than 110 pixels) gives way to the product's name.
        game.run([&] { screen.lastProduct->setSize({128, 110}); });
        for (const ProductRef& product : all) {
            game.run([&] {
                screen.lastProduct->setProduct(product);
                screen.lastProduct->showProduct();
            });
            game.frame();
            if (textOf(caption.getText()) != product->name) {
                EXPECT_GE(caption.getFont()->measureText(L"MMMMMMMMMM").width, 110)
                    << FString::toUtf8(product->description(language));
            }
        }

        // A smaller card, down to a thumbnail, still names the product, and keeps the name within the card.
        for (const FSize size : {FSize{107, 90}, FSize{60, 50}}) {
            game.run([&] {
                screen.lastProduct->setSize(size);
                screen.lastProduct->setProduct(all.front());
                screen.lastProduct->showProduct();
            });
            game.frame();
            EXPECT_EQ(textOf(caption.getText()), all.front()->name) << size.width;
            EXPECT_LE(caption.getTextExtent().height, caption.getHeight());
            EXPECT_LE(caption.getRect().bottom, size.height);
        }

        // Covered, a product says nothing of itself.
        game.run([&] { screen.lastProduct->setProduct(all.back()); });
        game.frame();
        EXPECT_FALSE(caption.isVisible());
    }
}

// Fitting a caption tries the fonts from the largest down, and the label lets go of each that does not fit: a font
// that nothing else held would be decoded again at the next card's try.
TEST(ProductCaption, AFontTriedForACaptionStaysDecodedWhileTheCardLasts)
{
    GameRun game;
    auto& screen = showBareStarling(game);
    const ProductDatabase& products = game.model().products();
    const ProductRef product = products.findProducts({.count = 1}).front();
    // On a thumbnail no description fits, so every font of the descriptions is tried and let go by the label.
    auto card = makeHandle<ProductWidget>(screen, screen.dialogueBox());
    game.run([&] {
        screen.addChild(card);
        card->setSize({60, 50});
        card->setProduct(product);
        card->showProduct();
    });
    game.frame();
    ASSERT_EQ(textOf(childOf<FLabel>(*card).getText()), product->name);
    for (const FHandle<FFont>& font : screen.m_descriptionFonts)
        EXPECT_TRUE(font->isReady()) << font->name();

    // Once the card goes, it holds none of them.
    game.run([&] {
        screen.removeChild(card);
        card = nullptr;
    });
    game.frame();
    for (const FHandle<FFont>& font : screen.m_descriptionFonts)
        EXPECT_FALSE(font->isReady()) << font->name();
}

/// The sizes of the product cards that the pricing games deal, smallest first.
std::set<std::pair<int, int>> cardSizesOf(const FWidget& widget)
{
    std::set<std::pair<int, int>> sizes;
    if (dynamic_cast<const ProductWidget*>(&widget))
        sizes.emplace(widget.getWidth(), widget.getHeight());
    else if (const auto* container = dynamic_cast<const FWidgetContainer*>(&widget))
        for (const FHandle<FWidget>& child : container->children())
            sizes.merge(cardSizesOf(*child));
    return sizes;
}

TEST(ProductCaption, EveryCardThatAGameDealsNamesEveryProductInBothLanguages)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        SCOPED_TRACE(language == Language::k_english ? "English" : "French");
        GameRun game({.language = language});
        game.model().show().opening = OpeningKind::k_none;
        std::set<std::pair<int, int>> sizes;
        for (int id = k_screenKestrel; id <= k_screenWhimbrel; ++id)
            sizes.merge(cardSizesOf(game.show(game.model().startMiniGame(static_cast<ScreenId>(id)))));
        ASSERT_GT(sizes.size(), 3U);

        auto& screen = game.show<BareGame>(game.model().startMiniGame(k_screenStarling));
        const ProductDatabase& products = game.model().products();
        const ProductList all = products.findProducts({.count = products.productCount()});
        game.run([&] { screen.presentProduct(all.front()); });
        const auto& caption = childOf<FLabel>(*screen.lastProduct);
        for (const auto& [width, height] : sizes) {
            game.run([&] { screen.lastProduct->setSize({width, height}); });
            for (const ProductRef& product : all) {
                game.run([&] {
                    screen.lastProduct->setProduct(product);
                    screen.lastProduct->showProduct();
                });
                game.frame();
                const std::wstring_view shown = textOf(caption.getText());
                const FSize extent = caption.getTextExtent();
                EXPECT_TRUE((shown == product->description(language) || shown == product->name) &&
                            extent.width <= caption.getWidth() && extent.height <= caption.getHeight() &&
                            caption.getRect().bottom <= height)
                    << FString::toUtf8(product->description(language)) << " on a card of " << width << " x " << height
                    << " reads \"" << FString::toUtf8(std::wstring(shown)) << "\" in " << extent.width << " x "
                    << extent.height;
                // Lines break between words, never within one.
                for (const std::wstring_view word : FString::split(shown, L' '))
                    EXPECT_EQ(caption.getFont()->layoutLines(word, {caption.getWidth()}).size(), 1U)
                        << "\"" << FString::toUtf8(std::wstring(shown)) << "\" on a card of " << width << " x "
                        << height << " breaks \"" << FString::toUtf8(std::wstring(word)) << "\"";
            }
        }
    }
}

struct Ending {
    const char* name;
    ScreenId (*start)(VLVOModel&);
    ScreenId game;
    Grade grade;
    bool showsPanel;
    int timesFiled;
};

ScreenId startSeason(VLVOModel& model)
{
    return model.startSingleShow();
}

ScreenId startOneShow(VLVOModel& model)
{
    return model.startShow();
}

ScreenId startLastTry(VLVOModel& model)
{
    model.startShow();
    model.show().biddingRound = Show::k_biddingTries - 1;
    return k_screenBiddersBench;
}

template <ScreenId game>
ScreenId startAlone(VLVOModel& model)
{
    return model.startMiniGame(game);
}

ScreenId startDuel(VLVOModel& model)
{
    return model.startMultiShow({model.humanPlayer(), model.roster().createProfile()});
}

const Ending k_endings[] = {
    {"WonBid", startSeason, k_screenBiddersBench, Grade::k_neutral, false, 1},
    {"LostBidAlone", startAlone<k_screenBiddersBench>, k_screenBiddersBench, Grade::k_loss, false, 1},
    {"LostFirstTry", startOneShow, k_screenBiddersBench, Grade::k_loss, false, 1},
    {"LostLastTry", startLastTry, k_screenBiddersBench, Grade::k_loss, true, 0},
    {"WonBidInDuel", startDuel, k_screenBiddersBench, Grade::k_win, false, 0},
    {"LostGame", startSeason, k_screenStarling, Grade::k_loss, false, 1},
    {"WonWheel", startSeason, k_screenGrandDial, Grade::k_neutral, false, 1},
    {"WonWheelAlone", startAlone<k_screenGrandDial>, k_screenGrandDial, Grade::k_neutral, false, 1},
    {"LostWheel", startSeason, k_screenGrandDial, Grade::k_loss, false, 1},
    {"LostWheelInOneShow", startOneShow, k_screenGrandDial, Grade::k_loss, true, 0},
    {"LostFinal", startSeason, k_screenFinalFaceoff, Grade::k_loss, false, 1},
    {"WonFinalInOneShow", startOneShow, k_screenFinalFaceoff, Grade::k_win, true, 1},
};

class EndingTest : public GameScreenTest, public testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, LeadsOnWithoutAStrike)
{
    const Ending& ending = GetParam();
    endShowsRound(ending.start, ending.game, ending.grade);

    EXPECT_TRUE(ending.showsPanel ? runUntilPanelAsks() : runUntilLeaving());
    EXPECT_EQ(player().statistics(ending.game).playCount(), ending.timesFiled);
    EXPECT_EQ(player().strikes(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, EndingTest, testing::ValuesIn(k_endings),
                         [](const auto& test) { return test.param.name; });

/// A wheel spun alone wins nothing to count: no coins rain over the plate, and the plate keeps its size, also when
/// a press cuts its message short.
TEST_F(GameScreenTest, AWheelWonAloneBringsNoCoins)
{
    endShowsRound(startAlone<k_screenGrandDial>, k_screenGrandDial, Grade::k_neutral);
    const ContestantNamePlate& plate = screen->contestantPanel()->namePlate();
    const FPointF scale = plate.getOwnScale();
    ASSERT_TRUE(game.runUntil([&] { return screen->m_information->isRunning(); }, k_longMs));
    game.click(k_nowhere);
    bool coins = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            coins |= std::ranges::any_of(screen->children(), [](const auto& child) {
                return dynamic_cast<const FloatingTextLayer*>(child.get()) != nullptr;
            });
            EXPECT_EQ(plate.getOwnScale(), scale);
            return player().statistics(k_screenGrandDial).playCount() == 1;
        },
        k_longMs));
    EXPECT_FALSE(coins);
}

/// The plate bears sockets for strikes only in a season's show, where they count; elsewhere its ornament stands there.
/// Each show's plate is drawn as it is at the start of a visit, and then with its sockets and with its ornament.
TEST(StrikeMarks, StandOnThePlateOnlyWhereStrikesCount)
{
    const struct {
        const char* name;
        ScreenId (*start)(VLVOModel&);
        bool marked;
    } shows[] = {{"season", startSeason, true},
                 {"one show", startOneShow, false},
                 {"game alone", startAlone<k_screenStarling>, false},
                 {"duel", startDuel, false}};
    for (const auto& [name, start, marked] : shows) {
        SCOPED_TRACE(name);
        GameRun game({.pictures = true});
        game.model().setPricingGames({k_screenStarling});
        start(game.model());
        game.model().show().opening = OpeningKind::k_none;
        auto& screen = game.show<BareGame>(k_screenStarling);
        game.advance(600);
        ContestantNamePlate& plate = screen.contestantPanel()->namePlate();
        const FRect place = plate.screenRect();
        ASSERT_FALSE(place.intersected(screen.getRect()).isEmpty());
        const auto drawn = [&](std::optional<bool> marks) {
            if (marks)
                game.run([&] { plate.setMarksVisible(*marks); });
            return game.takePicture().cropped(place);
        };
        const Bitmap atStart = drawn({});
        const Bitmap withSockets = drawn(true);
        const Bitmap withOrnament = drawn(false);
        ASSERT_FALSE(withSockets == withOrnament);
        EXPECT_TRUE(atStart == (marked ? withSockets : withOrnament));
    }
}

/// A visit begins in silence, whatever the last one left playing, and with the plain pointer, whatever it carried.
TEST_F(GameScreenTest, AScreenPrimedAgainFallsSilentAndShowsThePlainPointer)
{
    openUnderWay(game.model().startMiniGame(k_screenStarling));
    GameSound& sound = game.application().sound();
    game.run([&] {
        game.application().changeCursor(CursorType::k_grab);
        sound.playMusic(screen->m_resultMusic);
        sound.playSoundEffect(screen->m_loseSound);
        sound.playSpeech(screen->m_strikeSpeech[0]);
    });
    ASSERT_TRUE(sound.musicChannel().trackSample() && sound.lastEffect() && sound.currentSpeech());
    game.run([&] { screen->onPrime(); });
    EXPECT_EQ(game.application().cursorType(), CursorType::k_pointer);
    EXPECT_FALSE(sound.musicChannel().trackSample());
    EXPECT_FALSE(sound.lastEffect());
    EXPECT_FALSE(sound.currentSpeech());
}

/// In a show of its own, a lost bid is followed at once by the host's count of the tries that are left: five after the
/// first, one after the fifth. The sixth ends the show on its panel (the endings above).
TEST(LostBidInOneShow, IsFollowedByTheCountOfTheTriesLeft)
{
    for (int round = 0; round < Show::k_biddingTries - 1; ++round) {
        SCOPED_TRACE(round);
        GameRun game;
        game.model().setPricingGames({k_screenStarling});
        game.model().startShow();
        game.model().show().biddingRound = round;
        game.model().show().opening = OpeningKind::k_none;
        auto& screen = game.show<BareGame>(k_screenBiddersBench);
        game.advance(600);
        game.run([&] { screen.endGame({Grade::k_loss, false, game.model().humanPlayer()}); });
        const std::wstring_view line = textOf(screen.m_triesLeftLines.at(round).text);
        const FLifeWatch alive = screen.lifeWatch();
        bool messageShown = false;
        bool said = false;
        game.runUntil(
            [&] {
                if (!alive.isAlive())
                    return true;
                messageShown = messageShown || screen.m_information->isRunning();
                said = screen.dialogueBox()->typedText() == line;
                return said;
            },
            k_longMs);
        EXPECT_TRUE(said);
        EXPECT_FALSE(messageShown) << "the line comes without a message before it";
    }
}

/// Which tune follows the end of a round or game.
struct ResultTune {
    const char* name;
    ScreenId (*start)(VLVOModel&);
    ScreenId game;
    Grade grade;
    bool sad;
};

const ResultTune k_resultTunes[] = {
    {"WonGame", startSeason, k_screenStarling, Grade::k_win, false},
    {"LostGame", startSeason, k_screenStarling, Grade::k_loss, true},
    {"LostBid", startSeason, k_screenBiddersBench, Grade::k_loss, true},
    // Between friends, a bid that one of them has lost is one that another has won.
    {"LostBidInDuel", startDuel, k_screenBiddersBench, Grade::k_loss, false},
    {"LostWheel", startSeason, k_screenGrandDial, Grade::k_loss, true},
    {"LostFinal", startSeason, k_screenFinalFaceoff, Grade::k_loss, true},
    {"WonFinal", startOneShow, k_screenFinalFaceoff, Grade::k_win, false},
};

class ResultTuneTest : public GameScreenTest, public testing::WithParamInterface<ResultTune> {};

TEST_P(ResultTuneTest, IsTheSadOneAfterALossOnly)
{
    const ResultTune& tune = GetParam();
    endShowsRound(tune.start, tune.game, tune.grade);
    const FHandle<FAudioSource> playing = game.application().sound().musicChannel().trackSample();
    EXPECT_EQ(playing, tune.sad ? screen->m_lossMusic : screen->m_resultMusic);
}

INSTANTIATE_TEST_SUITE_P(All, ResultTuneTest, testing::ValuesIn(k_resultTunes),
                         [](const auto& test) { return test.param.name; });

class OpeningTest : public GameScreenTest, public testing::WithParamInterface<OpeningKind> {
protected:
    void start()
    {
        game.model().startShow();
        game.model().show().opening = GetParam();
        open(k_screenBiddersBench);
        game.run([&] {
            screen->setOpeningRevealWidgets({revealed});
            screen->setOpeningDoneHandler([this] { ++timesDone; });
            screen->stepOpening();
        });
    }

    FHandle<FImage> revealed = makeHandle<FImage>();
    int timesDone = 0;
};

TEST_P(OpeningTest, RunsToItsEnd)
{
    start();
    game.advance(10'000);
    EXPECT_EQ(timesDone, 0);
    EXPECT_EQ(revealed->getAlpha(), 0);
    ASSERT_TRUE(game.runUntil([&] { return timesDone > 0; }, k_longMs));
    EXPECT_EQ(revealed->getAlpha(), 255);
}

TEST_P(OpeningTest, APressSkipsIt)
{
    start();
    game.advance(1500);
    // Not on the host's box, where the lines are written.
    const FRect box = screen->dialogueBox()->screenRect();
    ASSERT_LE(box.bottom, k_screenSize.height);
    game.click({box.left + 100, box.center().y});
    game.advance(100);
    EXPECT_EQ(timesDone, 0);
    // The box's top row is the box's; the row above it is the stage's.
    game.click({box.left + 100, box.top});
    game.advance(100);
    EXPECT_EQ(timesDone, 0);
    game.click({box.left + 100, box.top - 1});
    EXPECT_EQ(timesDone, 1);
    EXPECT_EQ(revealed->getAlpha(), 255);
    game.advance(8000);
    EXPECT_EQ(timesDone, 1);
    EXPECT_FALSE(screen->dialogueBox()->isWaiting());
}

/// The first panel comes in from the right and overshoots by 14 pixels in 350 ms, then settles in 75; the title fades
/// in over half a second, and the sparkles show for a second and a half.
TEST_P(OpeningTest, ItsPanelTitleAndSparklesKeepTheirTimes)
{
    start();
    const FImage& panel = *screen->m_openingPanels[0];
    const FImage& title = *screen->m_openingTitle;
    const FImage& sparkles = *screen->m_openingAnimationImage;
    std::int64_t titleFrom = -1;
    std::int64_t titleIn = -1;
    std::int64_t sparklesFrom = -1;
    std::int64_t sparklesTo = -1;
    std::vector<std::pair<std::int64_t, int>> panelPlaces; // When the panel was where, once it shows.
    ASSERT_TRUE(game.runUntil(
        [&] {
            const std::int64_t now = game.now();
            if (titleFrom < 0 && title.isVisible() && title.getAlpha() > 0)
                titleFrom = now;
            if (titleIn < 0 && title.getAlpha() == 255)
                titleIn = now;
            if (sparklesFrom < 0 && sparkles.isVisible())
                sparklesFrom = now;
            if (sparklesFrom >= 0 && sparklesTo < 0 && !sparkles.isVisible())
                sparklesTo = now;
            if (panel.isVisible() && panel.getAlpha() > 0 && (panelPlaces.empty() || now - panelPlaces[0].first < 600))
                panelPlaces.emplace_back(now, panel.getLeft());
            return sparklesTo >= 0 && titleIn >= 0;
        },
        k_longMs));
    EXPECT_NEAR(titleIn - titleFrom, 500, 2 * GameRun::k_frameMs);
    EXPECT_NEAR(sparklesTo - sparklesFrom, 1500, 2 * GameRun::k_frameMs);

    ASSERT_FALSE(panelPlaces.empty());
    const int rest = panelPlaces.back().second;
    const auto leftmost = std::ranges::min_element(panelPlaces, {}, &std::pair<std::int64_t, int>::second);
    // The frame at the end of the overshoot is already some way into the settling.
    EXPECT_NEAR(leftmost->second, rest - 14, 6);
    const auto settled =
        std::ranges::find_if(leftmost, panelPlaces.end(), [&](const auto& place) { return place.second == rest; });
    ASSERT_NE(settled, panelPlaces.end());
    EXPECT_NEAR(settled->first - panelPlaces[0].first, 425, 2 * GameRun::k_frameMs);
    EXPECT_GT(panelPlaces[0].second, rest);
}

/// The pause button sits in the host's box, so the opening can be paused as it plays: all of it waits, the prize
/// total, the cards and the host's words, and goes on from there once the game is resumed.
TEST_P(OpeningTest, APauseHoldsItWhereItIs)
{
    const auto state = [&] {
        std::vector<int> parts{screen->m_openingTitle->getAlpha(), screen->m_openingBackdrop->getAlpha()};
        for (const auto& panel : screen->m_openingPanels)
            parts.insert(parts.end(), {panel->getLeft(), panel->getAlpha()});
        return std::tuple(parts, std::wstring(textOf(screen->m_prizeTotalLabel->getText())),
                          std::wstring(screen->dialogueBox()->typedText()));
    };
    start();
    for (const int playedMs : {1200, 4000}) {
        SCOPED_TRACE(playedMs);
        game.advance(playedMs);
        game.click(*screen->m_pause);
        ASSERT_TRUE(game.application().isPaused());
        const auto held = state();
        game.advance(6000);
        EXPECT_EQ(state(), held);
        EXPECT_EQ(timesDone, 0);
        game.click(*screen->m_resumeButton);
        ASSERT_FALSE(game.application().isPaused());
    }
    ASSERT_TRUE(game.runUntil([&] { return timesDone > 0; }, k_longMs));
    EXPECT_EQ(revealed->getAlpha(), 255);
}

/// A screen that is primed for another show plays the opening from its start again.
TEST_P(OpeningTest, ASecondOpeningOnTheSameScreenPlaysAsTheFirst)
{
    const auto panelPlaces = [&] {
        std::vector<std::pair<int, int>> places;
        for (const auto& panel : screen->m_openingPanels)
            places.emplace_back(panel->getLeft(), panel->getTop());
        return places;
    };
    start();
    const int backdropAlpha = screen->m_openingBackdrop->getAlpha();
    ASSERT_TRUE(game.runUntil([&] { return timesDone > 0; }, k_longMs));
    const auto panelsLeftAt = panelPlaces();
    game.run([&] {
        screen->onPrime();
        screen->setOpeningDoneHandler([this] { ++timesDone; });
        screen->stepOpening();
    });
    EXPECT_EQ(screen->m_openingBackdrop->getAlpha(), backdropAlpha);

    const auto amountShown = [&] {
        std::wstring digits;
        for (const wchar_t c : textOf(screen->m_prizeTotalLabel->getText())) {
            if (c >= L'0' && c <= L'9')
                digits += c;
        }
        return digits.empty() ? 0 : std::stoi(digits);
    };
    const int before = amountShown();
    std::vector<int> amounts;
    ASSERT_TRUE(game.runUntil(
        [&] {
            if (const int amount = amountShown(); amount != before && (amounts.empty() || amount != amounts.back()))
                amounts.push_back(amount);
            return timesDone > 1;
        },
        k_longMs));

    // The sign reads 5 while it fades in; then each tick adds a step of 35 to 1000 at first, and the count ends on the
    // first amount above 150000.
    std::erase(amounts, PrizeCountUp::k_start);
    ASSERT_FALSE(amounts.empty());
    EXPECT_THAT(amounts.front(), testing::AllOf(testing::Ge(40), testing::Le(1005)));
    EXPECT_THAT(amounts.back(), testing::AllOf(testing::Gt(150'000), testing::Le(155'000)));
    EXPECT_TRUE(std::ranges::is_sorted(amounts));
    EXPECT_EQ(panelPlaces(), panelsLeftAt);
}

/// A season's panels come in three times, the other openings' once, and leave to the left; the last panel fades in
/// with the sparkles over a second and a half, but over 350 ms in a show between more than two.
TEST_P(OpeningTest, ItsPanelsComeInAsOftenAndTheLastFadesInAsSlowlyAsItsKindHasThem)
{
    const OpeningKind kind = GetParam();
    start();
    const FImage& first = *screen->m_openingPanels[0];
    const FImage& last = *screen->m_openingPanels[kind == OpeningKind::k_duel ? 2 : 3];
    int entries = 0;
    int left = first.getLeft();
    int leftmost = std::numeric_limits<int>::max();
    int rightmost = std::numeric_limits<int>::min();
    std::int64_t lastFrom = -1;
    std::int64_t lastIn = -1;
    ASSERT_TRUE(game.runUntil(
        [&] {
            entries += first.getLeft() - std::exchange(left, first.getLeft()) > 200;
            if (first.isVisible() && first.getAlpha() > 0) {
                leftmost = std::min(leftmost, left);
                rightmost = std::max(rightmost, left);
            }
            if (lastFrom < 0 && last.getAlpha() < 255)
                lastFrom = game.now();
            if (lastFrom >= 0 && lastIn < 0 && last.getAlpha() == 255)
                lastIn = game.now();
            return timesDone > 0;
        },
        k_longMs));
    EXPECT_EQ(entries, kind == OpeningKind::k_season ? 3 : 1);
    // In from 320 pixels right of its place, out to 320 pixels left of it, where it stays, faded out.
    const int gone = first.getLeft();
    EXPECT_EQ(first.getAlpha(), 0);
    EXPECT_LE(rightmost, gone + 640);
    EXPECT_GT(rightmost, gone + 500);
    EXPECT_LT(leftmost, gone + 40);
    EXPECT_NEAR(lastIn - lastFrom, kind == OpeningKind::k_multiplayer ? 350 : 1500, 2 * GameRun::k_frameMs);
}

INSTANTIATE_TEST_SUITE_P(All, OpeningTest,
                         testing::Values(OpeningKind::k_season, OpeningKind::k_oneShow, OpeningKind::k_duel,
                                         OpeningKind::k_multiplayer),
                         [](const auto& test) {
                             switch (test.param) {
                             case OpeningKind::k_season: return "Season";
                             case OpeningKind::k_oneShow: return "OneShow";
                             case OpeningKind::k_duel: return "Duel";
                             case OpeningKind::k_multiplayer: return "Multiplayer";
                             case OpeningKind::k_none: break;
                             }
                             return "None";
                         });

/// A later part of the show has no opening: the round's widgets are there at once, and the opening is over as soon
/// as it is begun.
TEST_F(GameScreenTest, WithoutAnOpeningTheRoundsWidgetsShowAtOnce)
{
    openUnderWay(k_screenBiddersBench);
    const auto revealed = makeHandle<FImage>();
    int done = 0;
    game.run([&] {
        screen->setOpeningRevealWidgets({revealed});
        screen->setOpeningDoneHandler([&] { ++done; });
        screen->stepOpening();
    });
    EXPECT_EQ(revealed->getAlpha(), 255);
    EXPECT_EQ(done, 1);
}

/// The bidders' bench of a season's first show, as its opening is about to begin.
class SeasonOpening : public testing::Test {
protected:
    BareGame& open()
    {
        game.model().startShow();
        game.model().show().opening = OpeningKind::k_season;
        BareGame& bench = game.show<BareGame>(k_screenBiddersBench);
        game.advance(600);
        return bench;
    }

    GameRun game;
    BareGame& screen = open();
};

/// A press in the middle of the prize total's count stops it where it is.
TEST_F(SeasonOpening, APressStopsThePrizeTotalWhereItIs)
{
    game.run([&] { screen.stepOpening(); });
    const auto shown = [&] { return std::wstring(textOf(screen.m_prizeTotalLabel->getText())); };
    const std::wstring first = shown();
    ASSERT_TRUE(game.runUntil([&] { return shown() != first; }, k_longMs));
    game.advance(300);
    game.click(k_nowhere);
    const std::wstring stopped = shown();
    game.advance(5000);
    EXPECT_EQ(shown(), stopped);
}

/// Once skipped, the opening is over for good: the host's next lines, said with no word of what follows them, do not
/// bring it back.
TEST_P(OpeningTest, SkippedItIsOverForGood)
{
    start();
    game.advance(1500);
    game.click(k_nowhere);
    ASSERT_EQ(timesDone, 1);
    DialogueBox& box = *screen->dialogueBox();
    for (const wchar_t* line : {L"On with the round.", L"Here we go."}) {
        game.run([&] { box.showText(makeText(line)); });
        ASSERT_TRUE(game.runUntil([&] { return !box.isWaiting(); }, k_longMs));
        game.advance(500);
        EXPECT_EQ(box.typedText(), line);
    }
    EXPECT_EQ(timesDone, 1);
}

/// Each of the season's three prizes grows out of the middle of the sign into its place, and all fade away with the
/// sign.
TEST_F(SeasonOpening, ItsPrizesGrowOutOfTheSignAndFadeWithIt)
{
    std::vector<FRect> places;
    for (const auto& flyer : screen.m_prizeFlyers)
        places.push_back(flyer->getRect());
    const FPoint sign = screen.m_prizeTotalLabel->getCenter();
    game.run([&] { screen.stepOpening(); });
    ASSERT_TRUE(game.runUntil([&] { return screen.m_prizeTotalLabel->getAlpha() == 255; }, k_longMs));
    for (std::size_t index = 0; index < places.size(); ++index) {
        SCOPED_TRACE(index);
        const FImage& flyer = *screen.m_prizeFlyers[index];
        ASSERT_TRUE(game.runUntil([&] { return flyer.getRect() != places[index]; }, k_longMs));
        const FRect first = flyer.getRect();
        EXPECT_LT(first.width(), places[index].width() / 4);
        EXPECT_LT(std::abs(first.center().x - sign.x), std::abs(places[index].center().x - sign.x) / 4 + 2);
        EXPECT_LT(std::abs(first.center().y - sign.y), std::abs(places[index].center().y - sign.y) / 4 + 2);
    }
    ASSERT_TRUE(game.runUntil([&] { return screen.m_prizeTotalLabel->getAlpha() == 0; }, k_longMs));
    for (const auto& flyer : screen.m_prizeFlyers)
        EXPECT_EQ(flyer->getAlpha(), 0);
}

/// The season's card grows about its middle from a quarter of its size.
TEST_F(SeasonOpening, GrowsItsCardFromAQuarterOfItsSize)
{
    const FImage& card = *screen.m_openingCard;
    const FRect place = card.getRect();
    game.run([&] { screen.stepOpening(); });
    ASSERT_TRUE(game.runUntil([&] { return card.isVisible() && card.getAlpha() > 0; }, k_longMs));
    const FRect grown = card.getRect();
    EXPECT_NEAR(grown.width(), place.width() / 4, 2);
    EXPECT_NEAR(grown.height(), place.height() / 4, 2);
    EXPECT_NEAR(grown.center().x, place.center().x, 1);
    EXPECT_NEAR(grown.center().y, place.center().y, 1);
    ASSERT_TRUE(game.runUntil([&] { return card.getAlpha() == 255; }, k_longMs));
    EXPECT_EQ(card.getRect(), place);
}

/// Between three players the host says a line of its own for the third panel; between four, the usual one.
TEST(MultiplayerOpening, HasALineOfItsOwnForThreePlayers)
{
    for (const std::size_t players : {3u, 4u}) {
        SCOPED_TRACE(players);
        GameRun game;
        game.model().startShow();
        game.model().show().opening = OpeningKind::k_multiplayer;
        game.model().show().playerCount = players;
        auto& screen = game.show<BareGame>(k_screenBiddersBench);
        game.advance(600);
        bool done = false;
        game.run([&] {
            screen.setOpeningDoneHandler([&] { done = true; });
            screen.stepOpening();
        });
        std::set<const FAudioSource*> said;
        ASSERT_TRUE(game.runUntil(
            [&] {
                said.insert(game.application().sound().currentSpeech().get());
                return done;
            },
            k_longMs));
        EXPECT_EQ(said.contains(screen.m_threePlayersLine.voice.get()), players == 3);
        EXPECT_EQ(said.contains(screen.m_multiplayerLines[2].voice.get()), players != 3);
    }
}

TEST(PrizeCountUp, TheAmountBeforeTheStepChoosesItsRange)
{
    struct Band {
        int total;
        int lowest;
        int highest;
    };
    FRandom random(1);
    for (const auto& [total, lowest, highest] :
         {Band{5, 35, 1000}, Band{2999, 35, 1000}, Band{3000, 5000, 8060}, Band{49'999, 5000, 8060},
          Band{50'000, 4000, 6000}, Band{99'999, 4000, 6000}, Band{100'000, 2000, 5000}, Band{150'000, 2000, 5000}}) {
        int least = std::numeric_limits<int>::max();
        int most = std::numeric_limits<int>::min();
        for (int draw = 0; draw < 20'000; ++draw) {
            const int step = prizeCountUpStep(total, random);
            least = std::min(least, step);
            most = std::max(most, step);
        }
        EXPECT_EQ(least, lowest) << total;
        EXPECT_EQ(most, highest) << total;
    }
}

} // namespace
