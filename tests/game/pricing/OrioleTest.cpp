#include "game/model/products/ProductScript.h"
#include "game/pricing/oriole/Game_OrioleScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game/widgets/ImageButton.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "game_harness/PricedProducts.h"
#include "game_harness/Views.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

TEST(OrioleTest, TheRackIsAShuffleThatMayLeaveTagsOnTheirOwnPrice)
{
    bool someStayed = false;
    bool noneStayed = false;
    std::array<std::set<std::size_t>, k_orioleProducts> pricesOn;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        FRandom random(seed);
        std::array<std::size_t, k_orioleProducts> rack = shuffleOrioleRack(random);
        std::size_t stayed = 0;
        for (std::size_t tag = 0; tag < k_orioleProducts; ++tag) {
            stayed += rack[tag] == tag ? 1 : 0;
            pricesOn[tag].insert(rack[tag]);
        }
        (stayed > 0 ? someStayed : noneStayed) = true;
        std::ranges::sort(rack);
        ASSERT_THAT(rack, ElementsAre(0, 1, 2, 3)) << seed;
    }
    EXPECT_TRUE(someStayed);
    EXPECT_TRUE(noneStayed);
    // Any tag may show any product's price, the last tag too.
    for (std::size_t tag = 0; tag < k_orioleProducts; ++tag)
        EXPECT_EQ(pricesOn[tag].size(), k_orioleProducts) << tag;
}

TEST(OrioleTest, AProductCarriesOneTagAndOnlyItsOwnPriceCounts)
{
    // Tag 0 shows product 2's price, tag 1 product 0's, tag 2 product 1's, tag 3 product 3's.
    OrioleBoard board({2, 0, 1, 3});
    EXPECT_EQ(board.hang(0, 1), std::nullopt);
    EXPECT_EQ(board.hang(2, 1), std::optional<std::size_t>(0)) << "the tag that hung there goes back";
    EXPECT_FALSE(board.isHung(0));
    EXPECT_TRUE(board.isHung(2));
    EXPECT_THROW(board.hang(2, 0), std::invalid_argument) << "a hung tag is not on the rack";
    EXPECT_THAT(board.rightProducts(), ElementsAre(1));

    board.hang(3, 3);
    board.hang(0, 0);
    EXPECT_FALSE(board.allPlaced());
    board.hang(1, 2);
    EXPECT_TRUE(board.allPlaced());
    EXPECT_THAT(board.rightProducts(), ElementsAre(1, 3));

    EXPECT_EQ(board.takeBack(2), std::optional<std::size_t>(1));
    EXPECT_EQ(board.takeBack(2), std::nullopt);
    EXPECT_FALSE(board.allPlaced());

    const Grade grades[] = {Grade::k_loss, Grade::k_neutral, Grade::k_neutral, Grade::k_neutral, Grade::k_win};
    for (std::size_t right = 0; right <= k_orioleProducts; ++right)
        EXPECT_EQ(orioleGrade(right), grades[right]) << right;
}

TEST(OrioleTest, APlayTakesFourProductsWhoseWholeDollarsAllDiffer)
{
    EXPECT_EQ(fitsScriptRule(k_scriptOriole, k_lineItems, productsAt({500, 1200, 4999.99f, 9999})), true);
    EXPECT_EQ(fitsScriptRule(k_scriptOriole, k_lineItems, productsAt({500, 1200.1f, 1200.9f, 9999})), false)
        << "two tags would read $1,200";
    EXPECT_EQ(fitsScriptRule(k_scriptOriole, k_lineItems, productsAt({499.99f, 1200, 4999, 9999})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptOriole, k_lineItems, productsAt({500, 1200, 4999, 9999.5f})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptOriole, k_lineItems, productsAt({500, 1200, 4999})), false);
}

/// Plays the real screen. The rack is the seed's; the tests find the tags by the prices they show.
class OriolePlayTest : public testing::Test {
protected:
    using Mode = Game_OrioleScreen::Mode;
    static constexpr int k_firstPlayView = Game_OrioleScreen::k_firstPlayView;

    explicit OriolePlayTest(Language language = Language::k_english) : game({.language = language}) {}

    void awaitPlay()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_awaiting; }, 120'000));
    }

    /// The tag that shows the product's own price.
    std::size_t tagOf(std::size_t product) const
    {
        for (std::size_t tag = 0; tag < k_orioleProducts; ++tag)
            if (screen.m_board.priceOn(tag) == product)
                return tag;
        throw std::logic_error("No such tag");
    }

    void goTo(std::size_t product)
    {
        while (screen.m_currentProduct != static_cast<int>(product)) {
            awaitPlay();
            const bool back = static_cast<int>(product) < screen.m_currentProduct;
            game.click((back ? screen.m_previous : screen.m_next)->button());
        }
        awaitPlay();
    }

    /// That the pointer meets the glow's button wherever the tag is seen, on the rack or on a product.
    void expectAnswers(std::size_t index, bool onRack) const
    {
        constexpr int k_inset = 4; // the tags have round corners
        const FWidget& tag = onRack ? static_cast<const FWidget&>(rackTag(index)) : *screen.m_slotCards.at(index);
        const BlinkingButton& glow = *(onRack ? screen.m_rackBlinkers : screen.m_slotBlinkers).at(index);
        for (const FPoint aim : aimsAt(tag.getRect(), k_inset)) {
            const FWidget* met = game.widgetAt(tag.mapToScreen(aim));
            EXPECT_TRUE(met && met->isWithin(glow.button()))
                << (onRack ? "rack tag " : "tag on product ") << index << " at " << aim.x << ", " << aim.y;
        }
    }
    const FImage& rackTag(std::size_t tag) const { return *screen.m_rackTags.at(tag); }
    const FImage& slotTag(std::size_t product) const { return *screen.m_slotTags.at(product); }
    std::optional<std::size_t> tagOn(std::size_t product) const { return screen.m_board.tagOn(product); }

    void hang(std::size_t tag, std::size_t product)
    {
        goTo(product);
        game.click(screen.m_rackBlinkers.at(tag)->button());
        ASSERT_EQ(screen.m_board.tagOn(product), tag);
    }

    /// The hints up now lie over no tag on the rack or on a product, nor the arrows or the button at the product in
    /// view, nor over each other, the rule or the contestant; the hint of each arrow and of the button points at it.
    /// An arrow that is not shown there may be covered. The tag in view has its hint first, whose tail meets its
    /// string, above the card.
    testing::AssertionResult hintsClear() const
    {
        const std::tuple<const FWidget*, const FButton*, Hint, const char*> controls[] = {
            {&previous(), &previous().button(), k_previous, "the previous arrow"},
            {&next(), &next().button(), k_next, "the next arrow"},
            {&done(), &done(), k_done, "Done"}};
        std::vector<const FWidget*> middles{&slotGlow(static_cast<std::size_t>(current()))};
        for (const FHandle<BlinkingButton>& glow : screen.m_rackBlinkers)
            middles.push_back(&glow->button());
        std::vector<std::pair<FRect, std::string>> whole{{screen.m_rulePlaque->screenRect(), "the rule"}};
        for (const auto& [shown, face, which, name] : controls) {
            if (shown->isVisible()) {
                middles.push_back(face);
                whole.emplace_back(face->screenRect(), name);
            }
        }
        if (auto clear = hintsStandClear(screen, middles); !clear)
            return clear;
        // The rack's tags are whole below their strings, from the point of their roofs.
        constexpr int k_rackString = 16;
        for (std::size_t tag = 0; tag < k_orioleProducts; ++tag) {
            if (!rackTag(tag).isVisible())
                continue;
            FRect card = rackTag(tag).screenRect();
            card.top += k_rackString;
            whole.emplace_back(card, "rack tag " + std::to_string(tag));
        }
        for (std::size_t product = 0; product < k_orioleProducts; ++product)
            if (tagOn(product))
                whole.emplace_back(screen.m_slotCards[product]->screenRect(),
                                   "the tag on product " + std::to_string(product));
        if (auto clear = hintsLeaveRects(screen, whole); !clear)
            return clear;
        if (auto clear = hintsLeaveTheContestant(screen); !clear)
            return clear;
        const std::vector<std::wstring> texts = hints();
        for (const auto& [shown, face, which, name] : controls) {
            const auto at = std::ranges::find(texts, hint(which));
            if (!shown->isVisible() || at == texts.end())
                continue;
            const FPoint tail = pointedAt(*screen.popups()[static_cast<std::size_t>(at - texts.begin())]);
            if (!face->screenRect().contains(tail))
                return testing::AssertionFailure()
                       << "the hint of " << name << " points at " << tail.x << ", " << tail.y;
        }
        const auto product = static_cast<std::size_t>(current());
        if (!tagOn(product))
            return testing::AssertionSuccess();
        const FPoint tail = pointedAt(*screen.popups()[0]);
        const FRect card = screen.m_slotCards[product]->screenRect();
        if (!slotTag(product).screenRect().contains(tail) || tail.x != card.center().x || tail.y >= card.top)
            return testing::AssertionFailure() << "the tag's hint points at " << tail.x << ", " << tail.y;
        return testing::AssertionSuccess();
    }

    /// From the first product with nothing hung to the last with all four: the hints that each state has, clear.
    void expectTheHintsOfEachState()
    {
        awaitPlay();
        ASSERT_EQ(current(), 0);
        EXPECT_THAT(hints(), ElementsAre(hint(k_hang), hint(k_next)));
        EXPECT_TRUE(hintsClear());
        hang(tagOf(0), 0);
        EXPECT_THAT(hints(), ElementsAre(hint(k_takeBack), hint(k_swap), hint(k_next)));
        EXPECT_TRUE(hintsClear());
        goTo(1);
        EXPECT_THAT(hints(), ElementsAre(hint(k_hang), hint(k_previous), hint(k_next)));
        EXPECT_TRUE(hintsClear());
        for (std::size_t product = 1; product < k_orioleProducts; ++product)
            hang(tagOf(product), product);
        EXPECT_THAT(hints(), ElementsAre(hint(k_takeBack), hint(k_done), hint(k_previous)));
        EXPECT_TRUE(hintsClear());
        // Back at the products before, with every tag hung, the done hint leaves the next arrow and its hint alone.
        for (std::size_t product = k_orioleProducts - 1; product-- > 0;) {
            goTo(product);
            std::vector expected{hint(k_takeBack), hint(k_done)};
            if (product > 0)
                expected.push_back(hint(k_previous));
            expected.push_back(hint(k_next));
            EXPECT_EQ(hints(), expected) << product;
            EXPECT_TRUE(hintsClear()) << product;
        }
    }

    /// The texts of the hints up now, in the order they came.
    std::vector<std::wstring> hints() const
    {
        std::vector<std::wstring> texts;
        for (const FHandle<MessagePopup>& popup : screen.popups())
            texts.emplace_back(textOf(childOf<FLabel>(*popup).getText()));
        return texts;
    }
    enum Hint { k_hang, k_swap, k_takeBack, k_done, k_previous, k_next };
    std::wstring hint(Hint which) const
    {
        const std::array texts{screen.m_hangHint, screen.m_swapHint,     screen.m_takeBackHint,
                               screen.m_doneHint, screen.m_previousHint, screen.m_nextHint};
        return std::wstring(textOf(game.application().expandPlaceholders(texts.at(which))));
    }

    /// What both clocks show, which must agree.
    int clockShown() const
    {
        const auto figure = [&](const FHandle<FImage>& tens, const FHandle<FImage>& units) {
            const auto digit = [&](const FImage& image) {
                return static_cast<int>(std::ranges::find(screen.m_clockDigits, image.getImage()) -
                                        screen.m_clockDigits.begin());
            };
            return digit(*tens) * 10 + digit(*units);
        };
        const int stage = figure(screen.m_stageTens, screen.m_stageUnits);
        EXPECT_EQ(stage, figure(screen.m_panelTens, screen.m_panelUnits));
        return stage;
    }

    /// Time passes on the screen alone, in one frame of exactly that length.
    void frameOf(int ms)
    {
        game.run([&] { screen.onUpdate(ms); });
    }

    const GameResult& awaitResult()
    {
        EXPECT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
        return *screen.result();
    }

    int current() const { return screen.m_currentProduct; }
    int remainingMs() const { return screen.m_clock.remainingMs(); }
    bool leverDown() const { return screen.m_leverDown; }
    bool awaiting() const { return screen.m_awaiting; }
    Mode mode() const { return screen.m_mode; }
    const OrioleBoard& board() const { return screen.m_board; }
    const ProductList& items() const { return screen.m_items; }
    int winnings() const { return screen.m_winnings; }
    FButton& done() const { return *screen.m_done; }
    ImageButton& next() const { return *screen.m_next; }
    ImageButton& previous() const { return *screen.m_previous; }
    const FWidget& controls() const { return *screen.m_controls; }
    FPoint controlsUnder(std::size_t product) const { return screen.m_controlsAt.at(product)->getPosition(); }
    FButton& slotGlow(std::size_t product) const { return screen.m_slotBlinkers.at(product)->button(); }
    bool rackShown() const { return screen.m_rack->isVisible(); }
    bool inOverview() const { return screen.getCurrentView() == screen.getView(0); }

    /// With no tag hung the clock runs out; the row of true prices that then shows under the tags says what it is.
    void expectTheTruePricesCaptioned(std::wstring_view caption)
    {
        awaitPlay();
        frameOf(k_orioleTimeMs);
        EXPECT_FALSE(screen.m_truePricePlaque->isVisible()) << "the rule stays on the plaque until the prices show";
        ASSERT_TRUE(game.runUntil([&] { return screen.m_answerTags[0]->isVisible(); }, 60'000));
        EXPECT_TRUE(screen.m_truePricePlaque->isVisible());
        EXPECT_EQ(textOf(screen.m_truePriceCaption->getText()), caption);
    }

    GameRun game;
    Game_OrioleScreen& screen = game.show<Game_OrioleScreen>(game.model().startMiniGame(k_screenOriole));
};

TEST_F(OriolePlayTest, TheClocksCountFortyFiveDownAndStandWhileTheLeverIsDown)
{
    EXPECT_EQ(clockShown(), 45);
    awaitPlay();
    EXPECT_EQ(current(), 0);
    const int used = k_orioleTimeMs - remainingMs();
    frameOf(667 - used);
    EXPECT_EQ(clockShown(), 44) << "after 667 ms";

    // Each product gets the next one's tag, so none is right.
    for (std::size_t product = 0; product < k_orioleProducts; ++product)
        hang(tagOf((product + 1) % k_orioleProducts), product);
    ASSERT_TRUE(done().isVisible());
    game.click(done());
    ASSERT_TRUE(game.runUntil([&] { return leverDown(); }));
    const int leftAtCheck = remainingMs();
    game.advance(2500);
    EXPECT_EQ(remainingMs(), leftAtCheck) << "the clock ran with the lever down";

    // The check fails, and play goes on at the first product, with every tag where it hung.
    awaitPlay();
    EXPECT_EQ(current(), 0);
    EXPECT_FALSE(leverDown());
    EXPECT_TRUE(board().allPlaced());
    EXPECT_LE(remainingMs(), leftAtCheck);
    EXPECT_GT(remainingMs(), leftAtCheck - 1000);

    // A long last frame ends the time at 0, not below.
    frameOf(remainingMs() + 5000);
    EXPECT_EQ(clockShown(), 0);
    EXPECT_EQ(mode(), Mode::k_stopped);
    const GameResult& result = awaitResult();
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.grade, Grade::k_loss);
    EXPECT_THAT(result.prizes, IsEmpty());
}

TEST_F(OriolePlayTest, TheClockStandsWhileTheGameIsPausedAndTheShadeTakesTheClicks)
{
    awaitPlay();
    game.click(*screen.m_pause);
    game.advance(200);
    const int left = remainingMs();
    game.advance(5000);
    EXPECT_EQ(remainingMs(), left);
    EXPECT_EQ(clockShown(), (left + 666) / 1333);
    game.click(rackTag(0).mapToScreen(rackTag(0).getCenter()));
    EXPECT_FALSE(tagOn(0));

    game.click(*screen.m_resumeButton);
    game.advance(200);
    const int resumed = remainingMs();
    game.advance(1000);
    EXPECT_NEAR(resumed - remainingMs(), 1000, 2 * GameRun::k_frameMs);
    hang(0, 0);
}

TEST_F(OriolePlayTest, AMachineThatStopsTheGameForAWhileTakesNothingOffTheClock)
{
    awaitPlay();
    game.advance(200);
    const int left = remainingMs();
    game.stall(20'000);
    EXPECT_EQ(remainingMs(), left);
    EXPECT_EQ(mode(), Mode::k_play);
    game.advance(1000);
    EXPECT_NEAR(left - remainingMs(), 1000, 2 * GameRun::k_frameMs);
    hang(0, 0);
}

TEST_F(OriolePlayTest, AtTimeOutOnlyTheProductsThatCarryTheirOwnPriceAreWon)
{
    awaitPlay();
    hang(tagOf(0), 0);
    hang(tagOf(1), 2); // wrong
    hang(tagOf(2), 3); // wrong: then taken back, so only hanging tags count
    game.click(slotGlow(3));
    ASSERT_EQ(board().tagOn(3), std::nullopt);
    hang(tagOf(3), 3);
    frameOf(k_orioleTimeMs);
    // Once the clock has stopped, the camera takes its time to the last product: 1250 ms.
    ASSERT_TRUE(game.runUntil([&] { return inOverview(); }, 10'000));
    ASSERT_TRUE(game.runUntil([&] { return !inOverview(); }, 30'000));
    const std::int64_t movedAt = game.now();
    ASSERT_TRUE(game.runUntil([&] { return screen.getCurrentView() == screen.getView(4); }, 10'000));
    EXPECT_NEAR(game.now() - movedAt, 1250, 2 * ApplicationDriver::k_frameMs);

    const GameResult& result = awaitResult();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_neutral);
    EXPECT_THAT(result.prizes, ElementsAre(items()[0], items()[3]));
    EXPECT_THAT(result.cash, IsEmpty());
    EXPECT_THAT(result.figures, IsEmpty());
    EXPECT_EQ(winnings(), items()[0]->priceInCents() / 100 + items()[3]->priceInCents() / 100);
    EXPECT_EQ(screen.paidAtOnce(), 0);
}

TEST_F(OriolePlayTest, ThreeRightWithTheFourthProductBareAtTimeOutHaveALineOfTheirOwn)
{
    awaitPlay();
    for (std::size_t product = 0; product < 3; ++product)
        hang(tagOf(product), product);
    ASSERT_FALSE(done().isVisible());
    frameOf(k_orioleTimeMs);

    // The line for three right, with the sum of their prices, among those that the host says before the end.
    bool said = false;
    for (int frames = 0; !screen.isFinished() && frames < 5000; ++frames) {
        game.frame();
        const FText threeRight = game.application().expandPlaceholders(screen.m_lateLines[3].text);
        said = said || screen.dialogueBox()->typedText() == textOf(threeRight);
    }
    EXPECT_TRUE(said);
    const GameResult& result = awaitResult();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_neutral);
    EXPECT_THAT(result.prizes, ElementsAre(items()[0], items()[1], items()[2]));
    EXPECT_EQ(winnings(),
              items()[0]->priceInCents() / 100 + items()[1]->priceInCents() / 100 + items()[2]->priceInCents() / 100);
}

TEST_F(OriolePlayTest, DonePressedWhileTheFullWindowIsAnnouncedWinsAllFour)
{
    awaitPlay();
    for (std::size_t product = 0; product < k_orioleProducts; ++product)
        hang(tagOf(product), product);
    // At once, while the host says that every product has a tag. That line must not step the check: the lever stays
    // down for the whole evaluation.
    game.click(done());
    ASSERT_TRUE(game.runUntil([&] { return leverDown(); }));
    const int used = k_orioleTimeMs - remainingMs();
    int downMs = 0;
    while (leverDown() && downMs < 10'000) {
        game.frame();
        downMs += ApplicationDriver::k_frameMs;
    }
    EXPECT_GE(downMs, 3000);

    const GameResult& result = awaitResult();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_win);
    EXPECT_THAT(result.prizes, ElementsAreArray(items()));
    EXPECT_THAT(result.figures, ElementsAre(used / 1000)) << "the whole seconds used";
    EXPECT_THAT(result.cash, IsEmpty());
}

TEST_F(OriolePlayTest, ACameraMoveUnderWayAtTimeOutStepsNothing)
{
    awaitPlay();
    hang(tagOf(0), 0);
    game.click(next().button());
    ASSERT_FALSE(awaiting());
    frameOf(k_orioleTimeMs);
    // Long past the end of the move, the time-up line still has the sequence: the lever waits for it, and the camera
    // stands over the whole window.
    game.advance(600);
    EXPECT_TRUE(inOverview());
    EXPECT_FALSE(leverDown());
    EXPECT_FALSE(awaiting());
    EXPECT_FALSE(rackShown());
    EXPECT_FALSE(next().isVisible());

    const GameResult& result = awaitResult();
    EXPECT_THAT(result.prizes, ElementsAre(items()[0]));
    EXPECT_EQ(result.grade, Grade::k_neutral);
}

TEST_F(OriolePlayTest, FourRightTickTwentyTimesIntoASettledCrowd)
{
    awaitPlay();
    for (std::size_t product = 0; product < k_orioleProducts; ++product)
        hang(tagOf(product), product);
    game.click(done());
    const Cues cues = watchCues(game, screen, [&] { return game.application().sound().isTicking(); });
    EXPECT_EQ(cues.ticks(), 20);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    EXPECT_TRUE(cues.showed(k_moodWinBig));
}

TEST_F(OriolePlayTest, NoneRightAtTimeOutEndsWithoutTicksOrCheering)
{
    awaitPlay();
    frameOf(k_orioleTimeMs);
    const Cues cues = watchCues(game, screen, [&] { return screen.result().has_value(); });
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_EQ(cues.applauseAfterASecond, 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
}

class OriolePlayInFrenchTest : public OriolePlayTest {
protected:
    OriolePlayInFrenchTest() : OriolePlayTest(Language::k_french) {}
};

TEST_F(OriolePlayTest, TheTruePricesAreCaptionedSoTheirRowIsNotTakenForTheContestantsTags)
{
    expectTheTruePricesCaptioned(L"IN GOLD: THE TRUE PRICES");
}

TEST_F(OriolePlayInFrenchTest, TheTruePricesAreCaptionedInFrenchToo)
{
    expectTheTruePricesCaptioned(L"EN OR\u00a0: LES VRAIS PRIX");
}

TEST_F(OriolePlayTest, TheHintsSayWhatCanBeDoneAtTheProductInViewClearOfTheControls)
{
    expectTheHintsOfEachState();
}

TEST_F(OriolePlayInFrenchTest, TheLongerHintsStandClearOfTheControlsToo)
{
    expectTheHintsOfEachState();
}

TEST_F(OriolePlayTest, ThePlaqueThatSaysWhatToDoIsWholeInEveryViewAndClearOfTheControls)
{
    constexpr int k_contestantRight = 200;
    awaitPlay();
    const FWidget& plaque = *screen.m_rulePlaque;
    // Over the play views stand the arrows, the done button and the rack.
    std::vector<const FWidget*> controls{&previous().button(), &next().button(), &done()};
    for (const FHandle<FImage>& tag : screen.m_rackTags)
        controls.push_back(tag.get());
    for (int view = 0; view < screen.getViewCount(); ++view) {
        game.run([&] { screen.setView(view); });
        const FRect shown = plaque.screenRect();
        EXPECT_GE(shown.left, k_contestantRight) << "view " << view;
        EXPECT_LE(shown.right, k_screenSize.width) << "view " << view;
        EXPECT_GE(shown.top, 0) << "view " << view;
        EXPECT_LE(shown.bottom, screen.dialogueBox()->screenRect().top) << "view " << view;
        if (view < k_firstPlayView)
            continue;
        for (const FWidget* control : controls)
            EXPECT_TRUE(shown.intersected(control->screenRect()).isEmpty())
                << "view " << view << " under " << control->describe();
    }
}

TEST_F(OriolePlayTest, EveryViewShowsTheNameBoardWholeOrLeavesItOut)
{
    EXPECT_TRUE(wholeOrOutInEveryView(game, screen, *screen.m_nameBoard));
}

TEST_F(OriolePlayTest, TheArrowsAndDoneStandUnderTheProductInViewAndAnswerThereInEveryView)
{
    constexpr int k_contestantRight = 200;
    constexpr int k_lastProduct = static_cast<int>(k_orioleProducts) - 1;
    awaitPlay();
    for (std::size_t product = 0; product < k_orioleProducts; ++product)
        hang(tagOf(product), product);
    // The rack is empty by now, but still stands there.
    std::vector<const FWidget*> keptClear{screen.m_rulePlaque.get(), screen.m_rackPanel.get()};

    // At each product, Done stands centred under its tag, the arrows either side of Done and of the tag, no further
    // out than the neighbours' tags stand, and each answers all over its face, clear of the rule, the rack and the
    // contestant.
    const int pitch = slotTag(1).screenRect().center().x - slotTag(0).screenRect().center().x;
    const auto expectTheControlsAt = [&](int product) {
        ASSERT_EQ(current(), product);
        const FRect tag = slotTag(static_cast<std::size_t>(product)).screenRect();
        const FRect button = done().screenRect();
        EXPECT_NEAR(button.center().x, tag.center().x, 2) << "product " << product;
        EXPECT_GE(button.top, tag.bottom) << "product " << product;
        EXPECT_THAT(missedAims(game, done(), done().getHeight() / 4), IsEmpty()) << "product " << product;
        std::vector<const FWidget*> shown{&done()};
        for (const ImageButton* arrow : {&previous(), &next()}) {
            if (!arrow->isVisible())
                continue;
            const FRect face = arrow->button().screenRect();
            for (const FRect& beside : {button, tag})
                EXPECT_TRUE(face.right <= beside.left || face.left >= beside.right) << "product " << product;
            EXPECT_LE(std::abs(face.center().x - tag.center().x), pitch) << "product " << product;
            EXPECT_THAT(missedAims(game, arrow->button(), arrow->button().getWidth() * 3 / 20), IsEmpty())
                << "product " << product;
            shown.push_back(&arrow->button());
        }
        EXPECT_EQ(shown.size(), product == 0 || product == k_lastProduct ? 2u : 3u) << "product " << product;
        for (const FWidget* control : shown) {
            const FRect face = control->screenRect();
            EXPECT_GE(face.left, k_contestantRight) << "product " << product;
            EXPECT_LE(face.right, k_screenSize.width) << "product " << product;
            for (const FWidget* other : keptClear)
                EXPECT_TRUE(face.intersected(other->screenRect()).isEmpty())
                    << "product " << product << ": " << control->describe() << " over " << other->describe();
        }
    };
    // Back to the first product and on to the last again, by clicks where the arrows are drawn: the middle of the
    // picture, which the button under it meets.
    const auto clickOn = [&](const FWidget& picture, const FButton& button) {
        const FPoint middle = picture.screenRect().center();
        const FWidget* met = game.widgetAt(middle);
        EXPECT_TRUE(met && met->isWithin(button)) << middle.x << ", " << middle.y;
        game.click(middle);
    };
    for (int product = k_lastProduct; product > 0; --product) {
        expectTheControlsAt(product);
        clickOn(*screen.m_previousArrowImage, previous().button());
        awaitPlay();
    }
    for (int product = 0; product < k_lastProduct; ++product) {
        expectTheControlsAt(product);
        clickOn(*screen.m_nextArrowImage, next().button());
        awaitPlay();
    }
    expectTheControlsAt(k_lastProduct);
    clickOn(done(), done());
    EXPECT_TRUE(game.runUntil([&] { return leverDown(); }));
}

TEST_F(OriolePlayTest, EveryTagAndButtonOnOfferAnswersWhereverItIsSeen)
{
    goTo(1);
    for (std::size_t tag = 0; tag < k_orioleProducts; ++tag)
        expectAnswers(tag, true);
    // On the right edge of the first tag.
    game.click(rackTag(0).mapToScreen(aimsAt(rackTag(0).getRect(), 4)[2]));
    ASSERT_EQ(tagOn(1), 0u);
    expectAnswers(1, false);
    // Where it was on the rack, a click changes nothing.
    game.click(rackTag(0).mapToScreen(rackTag(0).getRect().center()));
    EXPECT_EQ(tagOn(1), 0u);
    // The arrows either side of the product in view answer all over their faces.
    for (const ImageButton* arrow : {&previous(), &next()})
        EXPECT_THAT(missedAims(game, arrow->button(), arrow->button().getWidth() * 3 / 20), IsEmpty());
    // On its bottom edge, the hung tag goes back.
    game.click(slotTag(1).mapToScreen(aimsAt(slotTag(1).getRect(), 4)[3]));
    EXPECT_FALSE(tagOn(1).has_value());
    // With every tag hung, so does the button that has the lever pulled.
    for (std::size_t product = 0; product < k_orioleProducts; ++product)
        hang(product, product);
    ASSERT_TRUE(done().isVisible());
    EXPECT_THAT(missedAims(game, done(), done().getHeight() / 4), IsEmpty());
}

TEST_F(OriolePlayTest, TheLeverGoesDownTwentyDegreesInHalfASecondAndUpInAQuarterAndTheTimeUpIsHeard)
{
    awaitPlay();
    for (std::size_t product = 0; product < k_orioleProducts; ++product)
        hang(tagOf((product + 1) % k_orioleProducts), product);
    game.click(done());
    const FWidget& lever = *screen.m_lever;
    ASSERT_TRUE(game.runUntil([&] { return lever.getRotation() != 0; }));
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_leverSound);
    game.advance(250 - ApplicationDriver::k_frameMs);
    // A turn goes at an even pace.
    EXPECT_NEAR(lever.getRotation(), -10, 1.5);
    game.advance(250 + ApplicationDriver::k_frameMs);
    EXPECT_EQ(lever.getRotation(), -20);
    ASSERT_TRUE(game.runUntil([&] { return lever.getRotation() != -20; }));
    game.advance(125 - ApplicationDriver::k_frameMs);
    EXPECT_NEAR(lever.getRotation(), -10, 1.5);
    game.advance(125 + ApplicationDriver::k_frameMs);
    EXPECT_EQ(lever.getRotation(), 0);

    awaitPlay();
    frameOf(remainingMs() + 1000);
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_timeUpSound);
}

TEST_F(OriolePlayTest, TheCameraAndTheControlsUnderItGoFromProductToProductInAQuarterOfASecondQuicklyAtFirst)
{
    awaitPlay();
    // The first two products' controls stand at one place, and the last two products are seen in one view.
    game.click(next().button());
    expectViewMovesTo(game, screen, k_firstPlayView + 1, 250, EasingCurve::k_easeOut, 1000);
    goTo(2);
    game.click(next().button());
    expectMovesTo(game, controls(), controlsUnder(3), 250, std::nullopt, EasingCurve::k_easeOut, 1000);
}

TEST_F(OriolePlayTest, TheSecondPressOfADoubleClickOnAnArrowStepsAgainOnceTheBoardIsStill)
{
    awaitPlay();
    // The first two products' controls stand at one place, so the pointer stays on the arrow; the step has swapped
    // the tags and the hints by the time the second press comes.
    const FPoint arrow = next().button().screenRect().center();
    game.click(arrow);
    awaitPlay();
    ASSERT_EQ(current(), 1);
    game.send({.kind = platform::WindowEvent::k_pointerDown, .position = arrow, .doubleClick = true});
    game.send({.kind = platform::WindowEvent::k_pointerUp, .position = arrow});
    game.frame();
    awaitPlay();
    EXPECT_EQ(current(), 2);
}
