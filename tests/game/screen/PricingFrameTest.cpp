#include "framework/files/FFileModule.h"
#include "framework/media/FAssetProxy.h"
#include "game/model/GameLog.h"
#include "game/screen/DialogueBox.h"
#include "game/screen/PrizeReveal.h"
#include "game/screen/PrizeRevealGameScreen.h"
#include "game/screen/ProductWidget.h"
#include "game/widgets/AmountCounter.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/ContestantWidget.h"
#include "game/widgets/DigitDisplay.h"
#include "game/widgets/PlayerWindow.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

using namespace testing;

namespace {

/// A game without a prize or a script, whose tools lie open.
struct OpenGame : PrizeRevealGameScreen {
    using GameScreen::m_amountCounter;
    using GameScreen::m_playerWindow;
    using GameScreen::showAmountCounter;
    using GameScreen::showAmountCounterWithImages;
    using PricingGameScreen::addStackedHints;
    using PricingGameScreen::afterAll;
    using PricingGameScreen::formatShownCents;
    using PricingGameScreen::m_prizeProduct;
    using PricingGameScreen::nextPhase;
    using PricingGameScreen::playWinTicks;
    using PricingGameScreen::queuePhases;
    using PricingGameScreen::say;
    using PricingGameScreen::sayOpening;
    using PricingGameScreen::wait;
    using PrizeRevealGameScreen::m_prizeReveal;
    using PrizeRevealGameScreen::m_showPrizeIntro;
    using PrizeRevealGameScreen::revealProduct;

    void startGame() override { started = true; }

    bool started = false;
};

class PricingFrameTest : public Test {
protected:
    PricingFrameTest()
    {
        EXPECT_TRUE(game.runUntil([&] { return screen.started; }, 600));
    }

    OpenGame& open()
    {
        game.model().startMiniGame(k_screenStarling);
        return game.show<OpenGame>(k_screenStarling);
    }

    ProductList productsWith(std::size_t count, bool film)
    {
        ProductList products = game.model().products().findProducts({.count = 1000});
        std::erase_if(products, [film](const ProductRef& product) {
            return (service<FFileModule>().findFile(product->mediaFile(".theora")) != nullptr) != film;
        });
        products.resize(count, products.at(0));
        return products;
    }

    auto note(char step)
    {
        return [this, step] { steps += step; };
    }

    /// Until another step has been noted.
    int measure()
    {
        const std::size_t before = steps.size();
        int ms = 0;
        for (; steps.size() == before && ms < 30'000; ms += GameRun::k_frameMs)
            game.frame();
        return ms;
    }

    /// A product card in the middle of the screen presenting the product, with the sound as its own when one is given.
    FHandle<ProductWidget> presentProduct(const ProductRef& product, char step, FHandle<FSample> sound = {})
    {
        FHandle<ProductWidget> widget;
        game.run([&] {
            widget = screen.makeChild<ProductWidget>(screen, screen.dialogueBox());
            widget->setCenter({400, 300});
            widget->setProduct(product);
            if (sound)
                widget->setSpeech(sound);
            widget->present(note(step));
        });
        return widget;
    }

    std::vector<FPoint> doorPositions() const
    {
        std::vector<FPoint> positions;
        for (const auto& side : {screen.m_leftDoors, screen.m_rightDoors})
            for (const auto& door : side)
                positions.push_back(door->getPosition());
        return positions;
    }

    /// Primes the game with a prize to present; when the shade has cleared, gives the time.
    std::int64_t primeWithAPrize()
    {
        game.run([&] {
            screen.started = false;
            screen.m_showPrizeIntro = true;
            screen.m_prizeProduct = productsWith(1, false)[0];
            screen.onPrime();
        });
        EXPECT_TRUE(game.runUntil([&] { return !screen.m_playerWindow->isVisible(); }));
        return game.now();
    }

    GameRun game;
    OpenGame& screen = open();
    PrizeReveal& reveal = *screen.m_prizeReveal;
    std::string steps;
};

Matcher<int> isAbout(int ms)
{
    return AllOf(Ge(ms - 50), Le(ms + 250));
}

} // namespace

TEST_F(PricingFrameTest, StepsRunOnceAndInOrder)
{
    const FText text = makeText(L"Hello");
    game.run([&] {
        screen.queuePhases({note('a'), note('b')});
        screen.say(text, note('x'));
        const auto both = screen.afterAll(2, {});
        screen.say(text, both);
        screen.wait(3000, both);
    });
    EXPECT_THAT(measure(), isAbout(3000));

    // A line said past the frame takes from the queue, and does not repeat the last step.
    game.run([&] { screen.dialogueBox()->showText(text); });
    game.advance(2000);
    // With the queue empty, a step only says so.
    std::vector<std::string> lines;
    gameLog.setActive(true);
    setLogOutput([&](std::string_view line) { lines.emplace_back(line); });
    game.run([&] { screen.nextPhase(); });
    setLogOutput({});
    gameLog.setActive(false);
    EXPECT_EQ(steps, "ab");
    EXPECT_THAT(lines, ElementsAre(StartsWith("Empty phase vector error!")));
}

/// A pricing game's host speaks from a box docked at the foot of the screen, whose pause button takes a press.
TEST_F(PricingFrameTest, TheHostsBoxStandsAtTheFootOfTheScreenWithItsPauseButtonAtHand)
{
    game.advance(300);
    const FRect box = screen.dialogueBox()->screenRect();
    EXPECT_EQ(box.bottom, k_screenSize.height);
    EXPECT_LT(box.top, k_screenSize.height);
    game.click(*screen.m_pause);
    EXPECT_TRUE(game.application().isPaused());
}

/// Of two ways of saying a line, the host takes either.
TEST_F(PricingFrameTest, TheHostSaysEitherOfTwoWaysOfALine)
{
    const std::array<SpokenLine, 2> ways{SpokenLine{makeText(L"One"), screen.m_popupSound},
                                         SpokenLine{makeText(L"Other"), screen.m_doorSound}};
    std::set<const FAudioSource*> heard;
    for (int time = 0; time < 20; ++time) {
        game.run([&] { screen.say(ways); });
        heard.insert(game.application().sound().currentSpeech().get());
    }
    EXPECT_EQ(heard, (std::set<const FAudioSource*>{ways[0].voice.get(), ways[1].voice.get()}));
}

/// Two hints for two things one above the other stand on the side asked for: the upper one rises to the top corner
/// of the upper thing, the lower one hangs from the bottom corner of the lower.
TEST_F(PricingFrameTest, StackedHintsStandOnTheSideAskedForAboveAndBelow)
{
    const auto upper = makeHandle<FImage>();
    const auto lower = makeHandle<FImage>();
    game.run([&] {
        screen.addChild(upper);
        screen.addChild(lower);
        upper->setRect({350, 200, 450, 250});
        lower->setRect({350, 300, 450, 350});
    });
    for (const bool toTheLeft : {false, true}) {
        SCOPED_TRACE(toTheLeft);
        game.run([&] {
            screen.clearPopups();
            const FText text = makeText(L"Over here, and over two lines of text at the very least");
            screen.addStackedHints(text, *upper, text, *lower, toTheLeft);
            screen.replayPopups();
        });
        game.advance(1500);
        ASSERT_EQ(screen.popups().size(), 2u);
        const FRect high = screen.popups()[0]->screenRect();
        const FRect low = screen.popups()[1]->screenRect();
        const int corner = toTheLeft ? 350 : 450;
        EXPECT_EQ(high.center().x < corner, toTheLeft);
        EXPECT_EQ(low.center().x < corner, toTheLeft);
        EXPECT_LT(high.center().y, 200);
        EXPECT_GT(low.center().y, 350);
    }
}

TEST_F(PricingFrameTest, TheDoorsClearThePrizeAndComeHomeAndAPauseHoldsThem)
{
    const auto home = doorPositions();
    game.run([&] {
        reveal.reset();
        reveal.setProduct(productsWith(1, false)[0]);
        reveal.revealPrize(note('d'), {});
    });
    // The doors open in three steps of a second: the outer pair moves in all three, the inner pair in the last.
    game.advance(1500);
    EXPECT_NE(doorPositions()[0], home[0]);
    EXPECT_EQ(doorPositions()[2], home[2]);
    game.advance(1700);
    EXPECT_NE(doorPositions()[2], home[2]);
    game.run([&] { game.application().setPaused(true); });
    game.advance(10'000);
    for (const auto& side : {screen.m_leftDoors, screen.m_rightDoors})
        for (const auto& door : side)
            EXPECT_FALSE(door->overlaps(*screen.m_singleFrame));
    game.run([&] { game.application().setPaused(false); });

    EXPECT_THAT(measure(), isAbout(5000 - 3200 + 3 * 500 + 300));
    EXPECT_EQ(doorPositions(), home);
    EXPECT_FALSE(reveal.isVisible());
}

/// A prize behind the doors: the middle pair opens first and takes the others along, a width a pair in each step of
/// 1000 ms, until the pairs stand three, two and one widths out; a still picture stands 5000 ms. Then all close a width
/// a step of 500 ms, the outer pair last, and the reveal leaves 300 ms later. It stands in front of the screen, with
/// the dialogue box in front of it, the prize in the single frame.
TEST_F(PricingFrameTest, TheDoorsOpenAWidthASecondAPairAtATimeAndCloseAWidthAHalfSecond)
{
    const auto home = doorPositions();
    const int width = screen.m_leftDoors[0]->getWidth();
    ASSERT_GT(width, 50);
    std::int64_t done = -1;
    game.run([&] {
        screen.dialogueBox()->setPlacementAtOnce(DialogueBox::k_belowScreen);
        reveal.reset();
        reveal.setProduct(productsWith(1, false)[0]);
        reveal.revealPrize([&] { done = game.now(); }, {});
    });
    const std::int64_t start = game.now();
    const auto& children = screen.children();
    const auto indexOf = [&](const FWidget& widget) {
        return std::ranges::find_if(children, [&](const auto& child) { return child.get() == &widget; }) -
               children.begin();
    };
    EXPECT_GT(indexOf(*screen.dialogueBox()), indexOf(reveal));
    EXPECT_GT(indexOf(reveal), indexOf(*screen.contestantPanel()));
    EXPECT_TRUE(screen.m_singleFrame->isVisible());
    EXPECT_FALSE(screen.m_packageFrames->isVisible());
    EXPECT_FALSE(reveal.skipButton().isVisible());
    const FWidget& prize = *screen.m_prizeShelf->children().back();
    EXPECT_EQ(prize.getRect(), screen.m_singleSlot->getRect());
    EXPECT_TRUE(prize.isVisible());

    // How far each pair stands out at that time, in widths: the left door to the left, the right one to the right.
    struct Moment {
        int ms;
        std::array<double, 3> out;
    };
    for (const auto& [ms, out] : {Moment{500, {0.5, 0, 0}},
                                  {1500, {1.5, 0.5, 0}},
                                  {2500, {2.5, 1.5, 0.5}},
                                  {4000, {3, 2, 1}},
                                  {5250, {2.5, 1.5, 0.5}},
                                  {5750, {1.5, 0.5, 0}},
                                  {6250, {0.5, 0, 0}}}) {
        SCOPED_TRACE(ms);
        game.advance(static_cast<int>(start + ms - game.now()));
        const double late = static_cast<double>(game.now() - start - ms) / (ms < 5000 ? 1000 : 500);
        const auto positions = doorPositions();
        if (ms == 500) {
            // The box has come up to the foot of the screen; opening again while the doors open does nothing.
            EXPECT_EQ(screen.dialogueBox()->getRect().bottom, screen.getHeight());
            game.run([&] { reveal.openDoor(); });
        }
        for (std::size_t pair = 0; pair < 3; ++pair) {
            const double moving = out[pair] > 0 && out[pair] < std::size(out) - pair ? 1 : 0;
            const double expected = width * (out[pair] + (ms < 5000 ? late : -late) * moving);
            // A frame of the closing is 3 pixels.
            EXPECT_NEAR(home[pair].x - positions[pair].x, expected, 5) << pair;
            EXPECT_NEAR(positions[pair + 3].x - home[pair + 3].x, expected, 5) << pair;
        }
    }
    game.advance(static_cast<int>(start + 6500 + 300 - 2 * GameRun::k_frameMs - game.now()));
    EXPECT_LT(done, 0);
    EXPECT_TRUE(reveal.isActive());
    game.advance(3 * GameRun::k_frameMs);
    EXPECT_NEAR(done - start, 6800, 2 * GameRun::k_frameMs);
    EXPECT_EQ(doorPositions(), home);
    EXPECT_FALSE(reveal.isActive());
    EXPECT_FALSE(reveal.isVisible());
    EXPECT_FALSE(prize.isVisible());
}

/// A single prize keeps its picture after the reveal, and a reset takes it off the shelf. A skip in a pause does
/// nothing; one that counts stops the host's words and fades out the music under a prize without a sound of its own.
TEST_F(PricingFrameTest, ASkipCountsOutOfAPauseAndASinglePrizeStaysUntilTheReset)
{
    std::string ends;
    game.run([&] {
        reveal.reset();
        reveal.setProduct(productsWith(1, false)[0]);
        reveal.revealPrize([&] { ends += 'd'; }, {});
    });
    game.advance(5000 + 3 * 500 + 500);
    ASSERT_EQ(ends, "d");
    const FWidget& prize = *screen.m_prizeShelf->children().back();
    EXPECT_TRUE(dynamic_cast<const ProductWidget&>(prize).product());
    game.run([&] { reveal.reset(); });
    game.frame();
    EXPECT_EQ(std::ranges::count_if(screen.m_prizeShelf->children(),
                                    [](const auto& child) { return dynamic_cast<const ProductWidget*>(child.get()); }),
              0);

    game.run([&] {
        reveal.loadProducts(productsWith(3, false));
        reveal.revealLoadedPrize(0, [&] { ends += 's'; }, {.skippable = true});
    });
    game.advance(1500);
    game.run([&] { game.application().setPaused(true); });
    game.click(reveal.skipButton());
    game.advance(100);
    EXPECT_EQ(ends, "d");
    game.run([&] {
        game.application().setPaused(false);
        game.application().sound().playSpeech(screen.m_popupSound);
    });
    game.click(reveal.skipButton());
    game.advance(100);
    EXPECT_EQ(ends, "ds");
    EXPECT_FALSE(reveal.skipButton().isVisible());
    EXPECT_FALSE(game.application().sound().currentSpeech());
    EXPECT_TRUE(game.application().sound().isMusicFadedOut());
}

/// A skip lets the music die away over two seconds rather than cut it.
TEST_F(PricingFrameTest, ASkipFadesTheMusicOutOverTwoSeconds)
{
    GameSound& sound = game.application().sound();
    game.run([&] {
        sound.playMusic(screen.m_popupSound);
        reveal.reset();
        reveal.setProduct(productsWith(1, false)[0]);
        reveal.revealPrize([] {}, {.skippable = true});
    });
    game.advance(1500);
    const int full = sound.musicChannel().trackVolume();
    ASSERT_GT(full, 0);
    game.click(reveal.skipButton());
    game.advance(1000);
    EXPECT_NEAR(sound.musicChannel().trackVolume(), full / 2, full / 8);
    game.advance(1100);
    EXPECT_EQ(sound.musicChannel().trackVolume(), 0);
}

/// A reveal skipped half open and set up again has its doors home by the next frame.
TEST_F(PricingFrameTest, AResetPutsTheDoorsHomeAtOnce)
{
    const auto home = doorPositions();
    game.run([&] {
        reveal.reset();
        reveal.loadProducts(productsWith(3, false));
        reveal.revealLoadedPrize(0, [] {}, {.skippable = true});
    });
    game.advance(1500);
    game.click(reveal.skipButton());
    game.advance(100);
    ASSERT_NE(doorPositions(), home);
    game.run([&] { reveal.reset(); });
    game.frame();
    EXPECT_EQ(doorPositions(), home);
}

/// A cash prize has nothing to present: the reveal ends as soon as its turn comes, inside the first opening step.
TEST_F(PricingFrameTest, ACashPrizeEndsTheRevealAsItsTurnComes)
{
    const ProductRef cash = makeHandle<Product>();
    std::int64_t done = -1;
    game.run([&] {
        reveal.reset();
        reveal.setProduct(cash);
        reveal.revealPrize([&] { done = game.now(); }, {});
    });
    const std::int64_t start = game.now();
    game.advance(500);
    EXPECT_GE(done, start);
    EXPECT_LT(done - start, 100);
}

/// A cash prize has no picture to show: its card, told to show it, stays covered.
TEST_F(PricingFrameTest, ACashCardToldToShowItsPictureStaysCovered)
{
    FHandle<ProductWidget> card;
    game.run([&] {
        card = screen.makeChild<ProductWidget>(screen, screen.dialogueBox());
        card->setProduct(makeHandle<Product>());
    });
    const auto visibility = [&] {
        std::vector<bool> visible;
        for (const auto& child : card->children())
            visible.push_back(child->isVisible());
        return visible;
    };
    const std::vector<bool> covered = visibility();
    EXPECT_NO_THROW(game.run([&] { card->showProduct(); }));
    EXPECT_EQ(visibility(), covered);
}

/// A press on a film behind doors that are still opening goes unheeded.
TEST_F(PricingFrameTest, AFilmIsNotCutShortByAPressWhileTheDoorsOpen)
{
    const auto home = doorPositions();
    game.run([&] {
        reveal.reset();
        reveal.setProduct(productsWith(1, true)[0]);
        reveal.revealPrize([] {}, {});
    });
    const FWidget& film = *screen.m_prizeShelf->children().back();
    const FPoint middle = film.mapToScreen(film.getRect().center());
    game.advance(1500);
    game.click(middle);
    game.advance(1100);
    // The inner pair moves in the third step only, which a film ended at the press would not have come to.
    EXPECT_NE(doorPositions()[2], home[2]);
}

/// A package of three is shown in the three frames, the other package hidden. The stage zooms to 1.5625 in 700 ms,
/// slowly at first, and scrolls to the package's spot; a reset takes it back.
TEST_F(PricingFrameTest, APackageZoomsSlowlyAtFirstIntoItsThreeFramesUntilTheRevealIsReset)
{
    std::vector<FHandle<ProductWidget>> widgets;
    game.run([&] {
        reveal.reset();
        widgets = reveal.loadProducts(productsWith(6, false));
    });
    EXPECT_FALSE(reveal.isVisible());
    game.run([&] { reveal.revealLoadedPrize(0, [] {}, {.skippable = true}); });
    const std::int64_t start = game.now();
    EXPECT_TRUE(reveal.skipButton().isVisible());
    EXPECT_FALSE(screen.m_singleFrame->isVisible());
    EXPECT_TRUE(screen.m_packageFrames->isVisible());
    for (std::size_t index = 0; index < widgets.size(); ++index) {
        EXPECT_EQ(widgets[index]->isVisible(), index < 3) << index;
        EXPECT_EQ(widgets[index]->getRect(), screen.m_packageSlots[index % 3]->getRect()) << index;
    }
    const FWidgetContainer& stage = *screen.m_prizeStage;
    EXPECT_EQ(stage.getPivot(), screen.getRect().center());
    game.advance(350);
    const double t = static_cast<double>(game.now() - start) / 700;
    const double eased = 0.4 * std::pow(2.2, 2.4 * (t - 0.419)) - 0.2;
    EXPECT_NEAR(stage.getOwnScale().x, 1 + 0.5625 * eased, 0.02);
    game.advance(400);
    EXPECT_FLOAT_EQ(stage.getOwnScale().x, 1.5625f);
    EXPECT_EQ(stage.getContentOffset(), screen.m_packageScroll->getPosition());
    // The three still pictures stand 5000 ms each; the doors then close, and the skip button has gone.
    game.advance(static_cast<int>(start + 15'000 + 250 - game.now()));
    EXPECT_FALSE(reveal.skipButton().isVisible());
    EXPECT_TRUE(reveal.isActive());
    game.run([&] { reveal.reset(); });
    game.frame();
    EXPECT_FLOAT_EQ(stage.getOwnScale().x, 1);
    EXPECT_EQ(stage.getContentOffset(), FPoint{});
}

/// The arch's glows chase in four steps of 200 ms from the first update: bulb i is of group i mod 4, and in step p the
/// groups p and p + 1 are bright (255) and the two others dim (55).
TEST_F(PricingFrameTest, TheArchLightsTwoNeighbouringGroupsOfFourAndMovesThemOnEveryFifthOfASecond)
{
    std::vector<const FImage*> glows;
    for (const auto& part : screen.m_prizeStage->children())
        if (const auto* arch = dynamic_cast<const FWidgetContainer*>(part.get()))
            for (const auto& child : arch->children())
                if (const auto* picture = dynamic_cast<const FImage*>(child.get());
                    picture && picture->getImage() == screen.m_litBulb)
                    glows.push_back(picture);
    ASSERT_EQ(glows.size(), 61u);
    game.run([&] {
        reveal.reset();
        reveal.setProduct(productsWith(1, false)[0]);
        reveal.revealPrize([] {}, {.openNow = false});
    });
    game.frame();
    const std::int64_t start = game.now();
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        game.advance(static_cast<int>(start + 200 * step - game.now()));
        for (std::size_t bulb = 0; bulb < glows.size(); ++bulb) {
            const int group = static_cast<int>(bulb % 4);
            const bool bright = group == step % 4 || group == (step + 1) % 4;
            // Within a frame of the fade's end: 16 of the 200 steps.
            EXPECT_NEAR(glows[bulb]->getAlpha(), bright ? 255 : 55, 17) << bulb;
        }
    }
}

/// With a prize to present, the host announces it two seconds after the shade has cleared, the doors open three
/// seconds after that, the contestant cheers two seconds later, and play starts a second after the presentation.
TEST_F(PricingFrameTest, ThePrizeIsAnnouncedShownAndCheeredOnTimeBeforePlayStarts)
{
    GameSound& sound = game.application().sound();
    const auto home = doorPositions();
    const std::int64_t cleared = primeWithAPrize();
    const auto elapsed = [&] { return game.now() - cleared; };
    ASSERT_TRUE(game.runUntil([&] { return screen.dialogueBox()->isTyping(); }));
    EXPECT_NEAR(elapsed(), 2000, 2 * GameRun::k_frameMs);
    ASSERT_TRUE(game.runUntil([&] { return doorPositions() != home; }));
    EXPECT_NEAR(elapsed(), 5000, 2 * GameRun::k_frameMs);
    ASSERT_TRUE(game.runUntil([&] { return screen.contestantPanel()->contestant().mood() == k_moodClap; }));
    EXPECT_NEAR(elapsed(), 7000, 2 * GameRun::k_frameMs);
    ASSERT_TRUE(game.runUntil([&] { return sound.isMusicFadedOut(); }, 30'000));
    const std::int64_t presented = game.now();
    ASSERT_TRUE(game.runUntil([&] { return screen.started; }));
    EXPECT_NEAR(game.now() - presented, 1000, 2 * GameRun::k_frameMs);
}

/// A product revealed later in the game goes behind doors set up afresh, which open at once; play begins again a
/// second after its presentation.
TEST_F(PricingFrameTest, AProductRevealedLaterIsSetBehindFreshDoorsThatOpenAtOnce)
{
    const auto home = doorPositions();
    primeWithAPrize();
    ASSERT_TRUE(game.runUntil([&] { return screen.started; }, 30'000));
    const ProductRef later = productsWith(2, true)[1];
    game.run([&] {
        screen.started = false;
        screen.revealProduct(later, {.reset = true});
    });
    game.advance(100);
    EXPECT_NE(doorPositions(), home);
    EXPECT_TRUE(reveal.isVisible());
    EXPECT_TRUE(std::ranges::any_of(screen.m_prizeShelf->children(), [&](const FHandle<FWidget>& child) {
        const auto* widget = dynamic_cast<const ProductWidget*>(child.get());
        return widget && widget->isVisible() && widget->product() == later;
    }));
    ASSERT_TRUE(game.runUntil([&] { return !reveal.isVisible(); }, 30'000));
    const std::int64_t closed = game.now();
    ASSERT_TRUE(game.runUntil([&] { return screen.started; }));
    EXPECT_NEAR(game.now() - closed, 1000, 2 * GameRun::k_frameMs);
}

TEST_F(PricingFrameTest, APauseDuringTheAnnouncementHoldsItsWordsAndTheDoors)
{
    const auto home = doorPositions();
    const std::int64_t cleared = primeWithAPrize();
    game.advance(2500);
    ASSERT_TRUE(screen.dialogueBox()->isTyping());
    game.run([&] { screen.pauseGame(); });
    const std::int64_t paused = game.now();
    const std::wstring typed(screen.dialogueBox()->typedText());
    game.advance(10'000);
    EXPECT_EQ(screen.dialogueBox()->typedText(), typed);
    EXPECT_EQ(doorPositions(), home);
    game.click(*screen.m_resumeButton);
    const std::int64_t pauseMs = game.now() - paused;

    // The doors open five seconds after the shade has cleared, not counting the pause.
    ASSERT_TRUE(game.runUntil([&] { return doorPositions() != home; }));
    EXPECT_NEAR(game.now() - cleared - pauseMs, 5000, 2 * GameRun::k_frameMs);
    EXPECT_TRUE(game.runUntil([&] { return screen.started; }, 30'000));
}

TEST_F(PricingFrameTest, TheTicksOfAWinComeAFifthOfASecondApart)
{
    GameSound& sound = game.application().sound();
    const int before = sound.ticksPlayed();
    game.run([&] { screen.playWinTicks(3); });
    const std::int64_t start = game.now();
    EXPECT_EQ(sound.ticksPlayed() - before, 1);
    for (const int tick : {2, 3}) {
        ASSERT_TRUE(game.runUntil([&] { return sound.ticksPlayed() - before == tick; }));
        EXPECT_NEAR(game.now() - start, 200 * (tick - 1), 2 * GameRun::k_frameMs);
    }
    EXPECT_FALSE(game.runUntil([&] { return sound.ticksPlayed() - before > 3; }, 1000));
}

/// The arch of a reveal that stays on screen when it is over goes on chasing, until the reveal is set up again.
TEST_F(PricingFrameTest, AnArchLeftOnScreenChasesUntilTheRevealIsResetAndThenStandsStill)
{
    const auto glowAlphas = [&] {
        std::vector<int> alphas;
        for (const auto& part : screen.m_prizeStage->children())
            if (const auto* arch = dynamic_cast<const FWidgetContainer*>(part.get()); arch && arch->isVisible())
                for (const auto& bulb : arch->children())
                    if (const auto* picture = dynamic_cast<const FImage*>(bulb.get());
                        picture && picture->getImage() == screen.m_litBulb)
                        alphas.push_back(picture->getAlpha());
        return alphas;
    };
    const auto chases = [&] {
        const auto before = glowAlphas();
        game.advance(300);
        return glowAlphas() != before;
    };
    game.run([&] {
        reveal.reset();
        reveal.setProduct(productsWith(1, false)[0]);
        reveal.revealPrize(note('d'), {.hideOnExit = false});
    });
    ASSERT_EQ(glowAlphas().size(), 61u);
    EXPECT_TRUE(chases());
    measure();
    ASSERT_EQ(steps, "d");
    ASSERT_TRUE(reveal.isVisible());
    EXPECT_TRUE(chases());
    EXPECT_TRUE(chases());

    game.run([&] { reveal.reset(); });
    game.advance(200);
    EXPECT_FALSE(chases());
}

TEST_F(PricingFrameTest, TheArchRunsFromTheFootOfTheLeftSideToTheFootOfTheRightWithEachGlowOverItsBulb)
{
    std::vector<FPoint> corners;
    std::vector<FPoint> bulbCentres;
    std::vector<FPoint> glowCentres;
    for (const auto& part : screen.m_prizeStage->children())
        if (const auto* arch = dynamic_cast<const FWidgetContainer*>(part.get()))
            for (const auto& child : arch->children())
                if (const auto* picture = dynamic_cast<const FImage*>(child.get())) {
                    if (picture->getImage() == screen.m_unlitBulb) {
                        EXPECT_EQ(picture->getRect().size(), screen.m_unlitBulb->getSize());
                        corners.push_back(picture->getRect().topLeft());
                        bulbCentres.push_back(picture->getRect().center());
                    } else if (picture->getImage() == screen.m_litBulb) {
                        EXPECT_EQ(picture->getRect().size(), screen.m_litBulb->getSize());
                        glowCentres.push_back(picture->getRect().center());
                    }
                }
    ASSERT_EQ(corners.size(), 61u);
    EXPECT_THAT(glowCentres, UnorderedElementsAreArray(bulbCentres));

    // The places are those of a grid twice as fine as an 800 by 600 frame, stretched over the arch's frame.
    const FRect frame = screen.m_prizeArch->getRect();
    const auto cornerAt = [&](int x, int y) {
        return FPoint{static_cast<int>(frame.left + x * (frame.width() / 800.0)),
                      static_cast<int>(frame.top + y * (frame.height() / 600.0))};
    };
    EXPECT_THAT(corners, IsSupersetOf({cornerAt(44, 308), cornerAt(400, 83), cornerAt(748, 307)}));
    // Every place of the arch's grid, halved.
    // clang-format off
    const std::vector<std::pair<int, int>> places{
        {89, 617}, {89, 581}, {89, 544}, {89, 508}, {89, 474}, {89, 438}, {89, 401}, {89, 367}, {89, 332}, {89, 296},
        {89, 262}, {97, 231}, {115, 201}, {143, 180}, {174, 170}, {215, 168}, {257, 168}, {297, 168}, {331, 168},
        {368, 168}, {410, 168}, {450, 168}, {486, 167}, {523, 166}, {565, 166}, {605, 166}, {638, 166}, {676, 166},
        {718, 166}, {759, 166}, {800, 166}, {837, 166}, {879, 165}, {919, 166}, {953, 166}, {990, 165}, {1032, 165},
        {1072, 165}, {1111, 165}, {1149, 165}, {1191, 165}, {1231, 165}, {1265, 165}, {1301, 163}, {1344, 163},
        {1384, 163}, {1415, 166}, {1445, 177}, {1472, 200}, {1491, 230}, {1496, 262}, {1496, 296}, {1496, 332},
        {1496, 367}, {1496, 401}, {1496, 438}, {1496, 474}, {1497, 508}, {1497, 544}, {1497, 579}, {1497, 614}};
    // clang-format on
    std::vector<FPoint> expected;
    for (const auto& [x, y] : places)
        expected.push_back(cornerAt(x / 2, y / 2));
    EXPECT_THAT(corners, UnorderedElementsAreArray(expected));
}

TEST_F(PricingFrameTest, ASecondPackageFollowsOneThatWasSkippedHalfOpen)
{
    const auto home = doorPositions();
    const ProductList products = productsWith(6, false);
    std::vector<FHandle<ProductWidget>> widgets;
    game.run([&] {
        reveal.reset();
        widgets = reveal.loadProducts(products);
        widgets[1]->setSpeech(screen.m_popupSound);
        reveal.revealLoadedPrize(0, note('1'), {.skippable = true});
    });
    game.advance(1500);
    game.click(reveal.skipButton());
    game.advance(8000);
    // The first package has let its products and their media go; the second still has its own.
    for (std::size_t index = 0; index < widgets.size(); ++index)
        EXPECT_EQ(widgets[index]->product(), index < 3 ? nullptr : products[index]) << index;
    EXPECT_FALSE(widgets[1]->hasSound());
    game.run([&] { reveal.revealLoadedPrize(1, note('2'), {}); });
    EXPECT_THAT(measure(), isAbout(3 * 5000 + 3 * 500 + 300));
    EXPECT_EQ(steps, "12");
    EXPECT_EQ(doorPositions(), home);

    // A widget that has let go takes a product again, and shows it.
    game.run([&] {
        widgets[0]->setProduct(products[3]);
        widgets[0]->setVisible(true);
        widgets[0]->showProduct();
    });
    game.advance(100);
    EXPECT_EQ(widgets[0]->product(), products[3]);
    EXPECT_TRUE(std::ranges::any_of(widgets[0]->children(), [](const FHandle<FWidget>& part) {
        const auto* picture = dynamic_cast<const FImage*>(part.get());
        return picture && picture->isVisible() && picture->getImage();
    }));
}

/// A still picture with a sound of its own is done once its description has been typed (50 ms a letter) and has
/// stood 750 ms, the short sound having ended first, rather than after the five seconds of a silent picture. A film
/// fades its cover out in 1200 ms and, once done, gives way to the product's picture; the next product is covered
/// again.
TEST_F(PricingFrameTest, AProductEndsWithTheLastOfItsPartsAndIsCoveredAgainForTheNext)
{
    const ProductRef still = productsWith(1, false)[0];
    const ProductRef film = productsWith(1, true)[0];
    const FHandle<ProductWidget> widget = presentProduct(still, 's', screen.m_popupSound);
    const std::size_t letters = still->description(game.application().onlineParams().language).size();
    ASSERT_LT(letters * 50 + 750, 4500u);
    EXPECT_THAT(measure(),
                AllOf(Ge(static_cast<int>(letters * 50 + 750) - 50), Le(static_cast<int>(letters * 50 + 750) + 250)));

    const auto& parts = widget->children();
    EXPECT_TRUE(std::ranges::none_of(parts, [&](const auto& part) {
        const auto* image = dynamic_cast<const FImage*>(part.get());
        return image && image->getImage() == screen.m_productCover && image->isVisible();
    })) << "a still picture shown is uncovered";
    const auto& picture = dynamic_cast<const FImage&>(*parts.front());
    const auto cover = [&]() -> const FImage& {
        for (const auto& part : parts)
            if (const auto* image = dynamic_cast<const FImage*>(part.get());
                image && image->getImage() == screen.m_productCover)
                return *image;
        throw std::logic_error("No cover");
    };
    game.run([&] {
        widget->setProduct(film);
        widget->present(note('f'));
    });
    game.advance(600);
    EXPECT_NEAR(cover().getAlpha(), 255 * (1 - 600.0 / 1200), 255.0 * 2 * GameRun::k_frameMs / 1200);
    EXPECT_NE(dynamic_cast<const FAssetProxy*>(picture.getImage().get()), nullptr);
    measure();
    ASSERT_EQ(steps, "sf");
    game.frame();
    EXPECT_EQ(dynamic_cast<const FAssetProxy*>(picture.getImage().get()), nullptr);
    EXPECT_TRUE(picture.getImage());

    game.run([&] { widget->setProduct(still); });
    game.frame();
    EXPECT_TRUE(cover().isVisible());
    EXPECT_EQ(cover().getAlpha(), 255);
}

/// A press while a still picture's own sound plays ends its presentation. A presentation begun again a second into
/// the last runs its whole length: what was left of the last does not count for it.
TEST_F(PricingFrameTest, APressEndsAStillsSoundAndAPresentationBegunAgainRunsItsWholeLength)
{
    const ProductRef still = productsWith(1, false)[0];
    const FHandle<ProductWidget> widget = presentProduct(still, 'a', screen.m_popupSound);
    game.frame();
    game.click(widget->mapToScreen(widget->getRect().center()));
    game.frame();
    EXPECT_EQ(steps, "a");

    const auto length =
        static_cast<int>(still->description(game.application().onlineParams().language).size() * 50 + 750);
    game.run([&] { widget->present(note('x')); });
    game.advance(1000);
    game.run([&] { widget->present(note('b')); });
    EXPECT_THAT(measure(), AllOf(Ge(length - 50), Le(length + 250)));
    EXPECT_EQ(steps, "ab");
}

TEST_F(PricingFrameTest, AFilmEndsWithOrWithoutItsSoundOrAtAPress)
{
    const ProductRef product = productsWith(1, true)[0];
    const FHandle<ProductWidget> widget = presentProduct(product, 'a');
    EXPECT_THAT(measure(), AllOf(Ge(3000), Le(8000)));

    game.run([&] { widget->present(note('b')); });
    game.advance(500);
    game.click(*widget);
    EXPECT_EQ(steps, "ab");

    game.run([&] {
        widget->setSpeech(nullptr);
        widget->present(note('c'));
    });
    game.advance(15'000);
    EXPECT_EQ(steps, "abc");
}

TEST_F(PricingFrameTest, ADialWrapsAndIsReadBeforeItIsDrawn)
{
    FHandle<DigitDisplay> dial;
    game.run([&] {
        dial = screen.makeChild<DigitDisplay>(screen, std::vector<FRect>{{300, 200, 340, 280}, {340, 200, 380, 280}});
        dial->setValue(190);
        EXPECT_EQ(dial->getValue(), 90);
    });
    game.click(FPoint{320, 210});
    EXPECT_EQ(dial->getValue(), 90);

    game.run([&] { dial->setEnabled(true); });
    game.click(FPoint{320, 239});
    game.click(FPoint{360, 240});
    EXPECT_EQ(dial->getValue(), 9);
}

TEST_F(PricingFrameTest, ADialKeepsItsLastDigitsAndPointsUpOrDownOnlyWhileItIsOn)
{
    FHandle<DigitDisplay> dial;
    std::vector<FRect> slots;
    for (const int left : {300, 340, 380, 420})
        slots.push_back({left, 200, left + 40, 280});
    game.run([&] { dial = screen.makeChild<DigitDisplay>(screen, slots); });
    for (const auto& [value, digits] : {std::pair{1234, "1234"}, {56, "0056"}, {12345, "2345"}}) {
        game.run([&, value = value] { dial->setValue(value); });
        std::string shown;
        for (std::size_t index = 0; index < dial->digitCount(); ++index)
            shown += static_cast<char>('0' + dial->digit(index));
        EXPECT_EQ(shown, digits);
    }

    const auto cursor = [&] { return game.headlessWindow().state().cursor; };
    const auto pixelsOf = [](const std::optional<platform::CursorImage>& image) {
        return image ? image->pixels : std::vector<std::uint32_t>{};
    };
    const auto normal = pixelsOf(cursor());
    const FHandle<FAudioSource> heardBefore = game.application().sound().lastEffect();
    game.movePointer({320, 210});
    game.click(FPoint{320, 210});
    EXPECT_EQ(dial->getValue(), 2345);
    EXPECT_EQ(pixelsOf(cursor()), normal);
    EXPECT_EQ(game.application().sound().lastEffect(), heardBefore) << "off, a press is not heard";

    game.run([&] { dial->setEnabled(true); });
    game.movePointer({320, 215});
    const auto up = pixelsOf(cursor());
    game.movePointer({320, 250});
    const auto down = pixelsOf(cursor());
    EXPECT_NE(up, normal);
    EXPECT_NE(down, normal);
    EXPECT_NE(up, down);
    game.click(FPoint{320, 250});
    EXPECT_EQ(dial->getValue(), 1345);
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_dialSound);
    game.movePointer({360, 205});
    EXPECT_EQ(pixelsOf(cursor()), up) << "on the next digit";
    game.movePointer({600, 500});
    EXPECT_EQ(pixelsOf(cursor()), normal);
    game.movePointer({360, 250});
    game.run([&] { dial->setEnabled(false); });
    game.frame();
    EXPECT_EQ(pixelsOf(cursor()), normal) << "turned off under the pointer";
}

TEST_F(PricingFrameTest, TheTopAmountShowsOnlyWhileALongOpeningRuns)
{
    const FText shortLine = makeText(L"Hello!");
    const FText longLine = makeText(std::wstring(40, L'a') + L" and then a good deal more to say about the game, the "
                                                             L"prize, the rules and the contestant's chances today.");
    for (const auto& [line, shows] : {std::pair{&shortLine, false}, {&longLine, true}}) {
        bool seen = false;
        steps.clear();
        game.run([&, line = line] { screen.sayOpening(*line, {.amount = 50'000, .afterMs = 2000}, note('x')); });
        for (int ms = 0; steps.empty() && ms < 30'000; ms += GameRun::k_frameMs) {
            game.frame();
            seen = seen || screen.m_amountCounter != nullptr;
        }
        EXPECT_EQ(steps, "x");
        EXPECT_EQ(seen, shows);
        EXPECT_EQ(screen.m_amountCounter, nullptr) << "gone when the line ends";
    }
}

/// The screen's counter stands centred where it is asked, in the show's figures or in the pictures given.
TEST_F(PricingFrameTest, TheScreensCounterIsCentredWhereAskedInTheFiguresGiven)
{
    const AmountCounter::Look plainSign{screen.m_counterDigits, screen.m_counterSeparator, screen.m_counterSeparator};
    for (const bool given : {false, true}) {
        game.run([&] {
            if (given)
                screen.showAmountCounterWithImages(1234, {300, 200}, plainSign);
            else
                screen.showAmountCounter(1234, {300, 200});
        });
        game.advance(2000);
        ASSERT_NE(screen.m_amountCounter, nullptr);
        EXPECT_EQ(screen.m_amountCounter->getCenter(), (FPoint{300, 200}));
        const auto shows = [&](const FHandle<FPixmap>& picture) {
            return std::ranges::count_if(screen.m_amountCounter->children(), [&](const FHandle<FWidget>& glyph) {
                return dynamic_cast<const FImage&>(*glyph).getImage() == picture;
            });
        };
        EXPECT_EQ(shows(screen.m_counterCurrency), given ? 0 : 1) << given;
        EXPECT_EQ(shows(screen.m_counterSeparator), given ? 2 : 1) << given;
    }
}

TEST_F(PricingFrameTest, ACounterCanBeStartedAgainAndShowsNoNegativeAmount)
{
    for (const auto& [amount, glyphs] : {std::pair{0, 2u}, {999, 4u}, {1'234'567, 10u}, {-5, 0u}}) {
        FHandle<AmountCounter> counter;
        steps.clear();
        game.run([&, amount = amount] {
            counter = screen.makeChild<AmountCounter>(screen, amount);
            counter->start(note('x'), 500);
        });
        game.advance(200);
        game.run([&] { counter->start(note('a')); });
        game.advance(4000);
        EXPECT_EQ(steps, "a");
        EXPECT_EQ(counter->children().size(), glyphs);
        EXPECT_EQ(counter->isVisible(), amount >= 0);
    }
}

TEST_F(PricingFrameTest, ACounterThatHidesWhenDoneGoesAsItsLastGlyphSettlesAndAPauseHoldsBoth)
{
    // A pop grows in 300 ms, swells in 150, settles in 200 and holds for 500; each of these begins on a frame.
    constexpr int k_popMs = 1150;
    constexpr int k_pauseAtMs = 5 * GameRun::k_frameMs;
    for (const int pauseMs : {0, 3000}) {
        FHandle<AmountCounter> counter;
        steps.clear();
        game.run([&] {
            counter = screen.makeChild<AmountCounter>(screen, 250);
            counter->start([&] {
                counter->setVisible(false);
                steps += 'x';
            });
        });
        const auto popped = [&] {
            return std::ranges::count_if(counter->children(), [](const auto& glyph) { return glyph->isVisible(); });
        };
        const FWidget& last = *counter->children().back();
        int lastShownAt = -1;
        for (int ms = GameRun::k_frameMs; steps.empty() && ms < 10'000; ms += GameRun::k_frameMs) {
            game.frame();
            if (lastShownAt < 0 && last.isVisible())
                lastShownAt = ms;
            if (ms == k_pauseAtMs && pauseMs > 0) {
                const auto before = popped();
                const FSize size = counter->children().at(before - 1)->getSize();
                game.run([&] { game.application().setPaused(true); });
                game.advance(pauseMs);
                EXPECT_EQ(popped(), before) << "no glyph pops in a pause";
                EXPECT_EQ(counter->children().at(before - 1)->getSize(), size) << "nor does a pop go on";
                EXPECT_EQ(steps, "");
                game.run([&] { game.application().setPaused(false); });
            }
            if (!steps.empty()) {
                EXPECT_NEAR(ms - lastShownAt, k_popMs, 4 * GameRun::k_frameMs) << "after a pause of " << pauseMs;
                EXPECT_LT(lastShownAt, 250) << "after a pause of " << pauseMs;
            }
        }
        EXPECT_EQ(steps, "x");
        EXPECT_FALSE(counter->isVisible());
    }
}

TEST_F(PricingFrameTest, ACounterStartedLaterStaysHiddenUntilThen)
{
    FHandle<AmountCounter> counter;
    game.run([&] {
        counter = screen.makeChild<AmountCounter>(screen, 250);
        counter->startAfter(300, note('x'), 200);
    });
    const FWidget& first = *counter->children().front();
    game.advance(280);
    EXPECT_FALSE(counter->isVisible());
    game.advance(40);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(steps, "");
    game.advance(3000);
    EXPECT_EQ(steps, "x");
}

TEST(PricingLabels, ShowPricesAndAmountsWithTheSignWhereTheLanguageWritesIt)
{
    for (const auto& [language, cents, amount] :
         {std::tuple{Language::k_english, L"$16.66", L"$2,398"}, {Language::k_french, L"16,66$", L"2 398$"}}) {
        const GameRun game({.language = language});
        EXPECT_EQ(OpenGame::formatShownCents(1666), cents);
        EXPECT_EQ(formatAmount(2398), amount);
    }
}
