#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/siskin/Game_SiskinScreen.h"
#include "game/widgets/AmountCounter.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Middles.h"
#include "game_harness/Motions.h"
#include "game_harness/PriceCalls.h"
#include "game_harness/PricedProducts.h"
#include "support/Changes.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::IsEmpty;

TEST(Siskin, AFalsePriceIsTenToFiftyPercentOffWithBothEndsAllowed)
{
    struct Case {
        int price;
        int belowFrom, belowTo, aboveFrom, aboveTo;
    };
    const Case cases[] = {
        {100, 50, 90, 110, 150}, {10, 5, 9, 11, 15}, {999, 500, 899, 1098, 1498}, {37, 19, 33, 40, 55}};
    for (const Case& c : cases) {
        // Each end of both bands may be shown, and the price next beyond it may not.
        for (const int end : {c.belowFrom, c.belowTo, c.aboveFrom, c.aboveTo})
            EXPECT_TRUE(isSiskinFalsePrice(end, c.price)) << c.price << " " << end;
        for (const int beyond : {c.belowFrom - 1, c.belowTo + 1, c.aboveFrom - 1, c.aboveTo + 1})
            EXPECT_FALSE(isSiskinFalsePrice(beyond, c.price)) << c.price << " " << beyond;
        bool below = false;
        bool above = false;
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            FRandom random(seed);
            const int falsePrice = siskinFalsePrice(c.price, random);
            const bool isBelow = falsePrice >= c.belowFrom && falsePrice <= c.belowTo;
            const bool isAbove = falsePrice >= c.aboveFrom && falsePrice <= c.aboveTo;
            EXPECT_TRUE(isBelow || isAbove) << c.price << " " << falsePrice;
            below |= isBelow;
            above |= isAbove;
        }
        EXPECT_TRUE(below && above) << c.price;
    }
}

namespace {

std::pair<std::size_t, std::size_t> unordered(SiskinSwap swap)
{
    return {std::min(swap.first, swap.second), std::max(swap.first, swap.second)};
}

} // namespace

TEST(Siskin, ASwapNeverJoinsTheOuterCupsNorRepeatsTheLastPair)
{
    std::set<std::pair<std::size_t, std::size_t>> seen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        FRandom random(seed);
        SiskinSwap last{0, 0};
        for (int swap = 0; swap < k_siskinSwaps; ++swap) {
            const SiskinSwap next = pickSiskinSwap(random, last);
            const auto pair = unordered(next);
            EXPECT_NE(next.first, next.second);
            EXPECT_LT(pair.second, k_siskinShells);
            EXPECT_NE(pair, unordered({0, 3}));
            EXPECT_NE(pair, unordered(last));
            seen.insert(pair);
            last = next;
        }
    }
    // Every other pair comes up.
    EXPECT_EQ(seen.size(), 5U);
}

TEST(Siskin, TheRevealSparesTheBallUntilOneCoveredAndOneEmptyCupAreLeft)
{
    struct Case {
        std::array<bool, k_siskinShells> covered;
        std::size_t ball;
        std::vector<std::size_t> lifts; ///< The last decides.
        bool won;
    };
    const Case cases[] = {
        {{true, true, true, false}, 3, {0, 1, 2}, false},  {{false, true, false, false}, 1, {0, 2, 1}, true},
        {{true, false, false, true}, 2, {1, 0, 3}, false}, {{true, true, false, false}, 0, {2, 1, 0}, true},
        {{false, false, true, true}, 3, {0, 2, 3}, true},
    };
    for (const Case& c : cases) {
        SiskinReveal reveal(c.covered, c.ball);
        std::vector<std::size_t> lifts;
        bool decided = false;
        while (const std::optional<std::size_t> next = reveal.chooseShell()) {
            ASSERT_FALSE(decided) << "A lift after the one that decides";
            lifts.push_back(*next);
            decided = reveal.lift(*next);
        }
        EXPECT_TRUE(decided);
        EXPECT_EQ(lifts, c.lifts) << c.ball;
        EXPECT_EQ(siskinOutcome(c.covered, c.ball).won, c.won) << c.ball;
    }
}

TEST(Siskin, EveryCupCoveredWinsOutrightAndTheRevealWinsLess)
{
    EXPECT_EQ(siskinOutcome({true, true, true, true}, 2).grade, Grade::k_win);
    EXPECT_EQ(siskinOutcome({false, false, true, false}, 2).grade, Grade::k_neutral);
    const SiskinOutcome lost = siskinOutcome({false, false, false, false}, 2);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.grade, Grade::k_loss);
}

TEST(Siskin, ItsLineHoldsFourItemsThatRoundToTenToNineHundredAndNinetyNine)
{
    // Vectors, not initializer lists: a pair would keep a list whose numbers are gone after this line.
    const std::pair<std::vector<float>, bool> cases[] = {
        {{9.50f, 24.50f, 600, 999.49f}, true},
        {{9.49f, 24.50f, 60, 100}, false},
        {{12, 24.50f, 60, 999.50f}, false},
        {{12, 24.50f, 60}, false},
    };
    for (const auto& [prices, fits] : cases)
        EXPECT_EQ(fitsScriptRule(k_scriptSiskin, k_lineItems, productsAt(prices)), fits)
            << testing::PrintToString(prices);
}

/// Plays the real screen: calls each item as told, and lays the chips with the mouse.
class SiskinPlayTest : public testing::Test {
protected:
    SiskinPlayTest() = default;
    explicit SiskinPlayTest(const GameRun::Options& options) : game(options) {}

    Game_SiskinScreen& screen() const { return m_screen; }
    std::size_t ball() const { return screen().m_ballIndex; }

    void call(bool right)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen().m_answering; }, 120'000));
        const std::size_t item = screen().m_item;
        if (right)
            paid += static_cast<int>(screen().m_itemProducts[item]->price);
        clickPriceCall(game, screen().m_prices[item], screen().m_falsePrices[item], *screen().m_higherButton,
                       *screen().m_lowerButton, right);
    }

    FPoint cupOnScreen(std::size_t position) const
    {
        const FWidget& area = *screen().m_hitAreas[position];
        return area.mapToScreen(area.getCenter());
    }

    void waitForChip()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen().m_placing; }, 60'000));
    }

    void drop(std::size_t position)
    {
        waitForChip();
        game.movePointer(cupOnScreen(position));
        game.click(cupOnScreen(position));
        EXPECT_FALSE(screen().m_placing);
        EXPECT_TRUE(screen().m_chipPlaced[position]);
    }

    /// The other positions than the ball's, from the left.
    std::vector<std::size_t> emptyOfBall() const
    {
        std::vector<std::size_t> others;
        for (std::size_t position = 0; position < k_siskinShells; ++position)
            if (position != ball())
                others.push_back(position);
        return others;
    }

    ProductRef prize() const { return screen().m_prizeProduct; }
    bool isAnswering() const { return screen().m_answering; }
    int swaps() const { return screen().m_swaps; }
    const std::array<std::size_t, k_siskinShells>& shellOrder() const { return screen().m_shellAtPosition; }
    /// The cup that stands at a place now.
    const FImage& cupAt(std::size_t position) const { return *screen().m_shells[screen().m_shellAtPosition[position]]; }
    FPoint placeOf(std::size_t position) const { return screen().m_shellSpots[position]->getPosition(); }
    bool isPlacing() const { return screen().m_placing; }
    bool isPickingBonus() const { return screen().m_bonusPicking; }
    /// Every call right and the three chips on cups without the ball, until the bonus cup is to be picked.
    bool playToTheBonusPick()
    {
        const std::vector<std::size_t> others = emptyOfBall();
        for (std::size_t item = 0; item < k_siskinItems; ++item) {
            call(true);
            if (item < 3)
                drop(others[item]);
        }
        return game.runUntil([&] { return isPickingBonus(); }, 60'000);
    }
    std::size_t chipsPlaced() const { return screen().countPlacedChips(); }
    std::size_t firstChipLeft() const { return screen().firstAvailableChip(); }
    FPoint besideTheCups() const
    {
        const FWidget& card = *screen().m_productPlaceholder;
        return card.mapToScreen(card.getCenter());
    }
    std::size_t lifted() const { return screen().m_lifted; }
    bool isDecided() const { return screen().m_decided; }
    bool hasRevealed() const { return screen().m_reveal.has_value(); }
    bool isCarrying() const { return screen().m_carried.isCarrying(); }
    /// Where the carried chip has its top left corner on the screen.
    FPoint carriedCorner() const
    {
        const FWidget& chip = *screen().m_carried.piece();
        return chip.mapToScreen(chip.getPosition());
    }
    /// A sound of the screen's that the pointer does not play, to tell what comes after it.
    const FHandle<FSample>& mark() const { return screen().m_liftSound; }
    void playMark()
    {
        game.run([&] { game.application().sound().playSoundEffect(mark()); });
    }
    FHandle<FAudioSource> lastEffect() const { return game.application().sound().lastEffect(); }
    const FHandle<FSample>& hoverSound() const { return screen().m_hoverSound; }
    bool hasChip(std::size_t position) const { return screen().m_chipPlaced[position]; }
    const FButton& higherButton() const { return *screen().m_higherButton; }
    const FButton& lowerButton() const { return *screen().m_lowerButton; }
    const FWidget& cupSpot(std::size_t position) const { return *screen().m_shellSpots[position]; }
    const FWidget& chipSpot(std::size_t position) const { return *screen().m_chipAnchors[position]; }
    /// The cup lit under the pointer, if one is.
    std::optional<std::size_t> litCup() const
    {
        for (std::size_t position = 0; position < k_siskinShells; ++position)
            if (screen().m_glows[position]->isVisible() && screen().m_glows[position]->getAlpha() == 255)
                return position;
        return std::nullopt;
    }
    int elapsed() const { return screen().elapsedMs(); }
    /// How far the cups' beat has gone since the wait began.
    std::int64_t glowMs() const { return screen().m_glowMs; }
    const FImage& glow(std::size_t position) const { return *screen().m_glows[position]; }
    /// The screen's own update, as a frame that long brings it, without running the rest of the game for that long.
    void updateScreen(int elapsedMs) { screen().onUpdate(elapsedMs); }
    /// The host has begun to say that the next cup is coming.
    bool anticipates() const
    {
        const std::wstring_view typed = screen().dialogueBox()->typedText();
        return !typed.empty() && std::ranges::any_of(screen().m_anticipationLines, [&](const SpokenLine& line) {
            return textOf(line.text).starts_with(typed);
        });
    }
    /// The host has begun to lead in to the next item.
    bool leadsIn() const
    {
        const std::wstring_view typed = screen().dialogueBox()->typedText();
        return !typed.empty() && std::ranges::any_of(screen().m_nextProductLines, [&](const SpokenLine& line) {
            return textOf(line.text).starts_with(typed);
        });
    }

    const GameResult& result() { return resultOf(game, screen(), 180'000); }

    /// How long a sum in big figures stays up once its last glyph has begun to pop, 50 ms after the one before.
    int amountShownMs()
    {
        EXPECT_TRUE(game.runUntil([&] { return screen().m_amountCounter != nullptr; }, 20'000));
        if (!screen().m_amountCounter)
            return -1;
        const int glyphs = static_cast<int>(screen().m_amountCounter->children().size());
        const int shown = elapsed();
        if (!game.runUntil([&] { return screen().m_amountCounter == nullptr; }, 5000))
            return -1;
        return elapsed() - shown - 50 * (glyphs - 1);
    }
    /// A pop grows, swells, settles and holds for a while, each step from a frame.
    static constexpr int k_popMs = 1150;

    GameRun game;
    int paid = 0;

private:
    Game_SiskinScreen& m_screen = game.show<Game_SiskinScreen>(game.model().startMiniGame(k_screenSiskin));
};

TEST_F(SiskinPlayTest, TheGrandPrizesSumPopsUpAndGoesOnceItsFiguresHaveSettledWhileTheHostTellsIt)
{
    EXPECT_NEAR(amountShownMs(), k_popMs, 150);
    const SpokenLine& line = prize()->price == 2500   ? screen().m_prize2500Line
                             : prize()->price == 5000 ? screen().m_prize5000Line
                                                      : screen().m_prizeLine;
    const FText told = game.application().expandPlaceholders(line.text);
    const std::wstring_view typed = screen().dialogueBox()->typedText();
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(textOf(told).starts_with(typed)) << "the line about the prize is still said";
}

TEST_F(SiskinPlayTest, ACupThatThePointerComesOntoTicksOnce)
{
    call(true);
    waitForChip();
    for (const std::size_t cup : {0U, 1U}) {
        playMark();
        game.movePointer(cupOnScreen(cup));
        EXPECT_EQ(lastEffect(), hoverSound()) << cup;
        playMark();
        game.movePointer(cupOnScreen(cup) + FPoint{3, 0});
        EXPECT_EQ(lastEffect(), mark()) << cup;
    }
}

class SiskinLanguageTest : public SiskinPlayTest, public testing::WithParamInterface<Language> {
protected:
    SiskinLanguageTest() : SiskinPlayTest({.language = GetParam()}) {}
};

TEST_P(SiskinLanguageTest, TheCallHintsLeaveTheButtonsTheTagTheItemAndTheNameInSight)
{
    for (std::size_t item = 0; item < 2; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isAnswering(); }, 120'000));
        ASSERT_EQ(screen().popups().size(), 2U);
        EXPECT_TRUE(hintsStandClear(screen(), {screen().m_higherButton.get(), screen().m_lowerButton.get(),
                                               screen().m_falsePriceLabel.get(), screen().m_productPlaceholder.get()}))
            << item;
        // The price is read whole, not only its middle, and so is the game's name.
        EXPECT_TRUE(hintsLeaveWhole(screen(), {screen().m_falsePriceLabel.get(), screen().m_nameBoard.get()})) << item;
        call(false);
    }
}

TEST_P(SiskinLanguageTest, TheChipAndBonusHintsLeaveEveryCupThatMayBePickedAndTheHostsWordsInSight)
{
    // Whatever cup the lowest chip lies on, the bubble stands clear of the cups that are still free, and of all four
    // when the bonus is picked, and above the dialogue box; the fourth right answer lays its chip by itself.
    const auto expectCupsInSight = [&](const char* when) {
        ASSERT_EQ(screen().popups().size(), 1U) << when;
        std::vector<const FWidget*> cups;
        std::vector<const FWidget*> controls;
        for (std::size_t position = 0; position < k_siskinShells; ++position) {
            if (hasChip(position) && !isPickingBonus())
                continue;
            cups.push_back(&cupSpot(position));
            controls.insert(controls.end(), {&cupSpot(position), &chipSpot(position)});
        }
        EXPECT_TRUE(hintsStandClear(screen(), controls)) << when;
        EXPECT_TRUE(hintsLeaveWhole(screen(), cups)) << when;
        EXPECT_TRUE(hintsLeaveWhole(screen(), {screen().dialogueBox().get()})) << when;
    };
    call(true);
    waitForChip();
    expectCupsInSight("no chip yet");
    drop(2);
    call(true);
    waitForChip();
    expectCupsInSight("a chip on the third cup");
    drop(0);
    call(true);
    waitForChip();
    expectCupsInSight("chips on the first and third cups");
    drop(3);
    call(true);
    ASSERT_TRUE(game.runUntil([&] { return isPickingBonus(); }, 60'000));
    expectCupsInSight("the bonus");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SiskinLanguageTest, testing::Values(Language::k_english, Language::k_french));

class SiskinPictureTest : public SiskinPlayTest {
protected:
    SiskinPictureTest() : SiskinPlayTest({.pictures = true}) {}

    /// How light, on the whole, the glow of a cup is over the top of it, where the carried chip does not come.
    int rimLight(const Bitmap& picture, std::size_t position) const
    {
        const FImage& glow = *screen().m_glows[position];
        const FWidget& cup = *screen().m_shellSpots[position];
        const FRect band{glow.getLeft(), glow.getTop(), glow.getRight(), cup.getTop() + cup.getHeight() / 3};
        const FPoint from = glow.mapToScreen(band.topLeft());
        const FPoint to = glow.mapToScreen({band.right, band.bottom});
        long long light = 0;
        for (int y = from.y; y < to.y; ++y) {
            for (int x = from.x; x < to.x; ++x) {
                const FColor seen = picture.at(x, y);
                light += (seen.r * 299 + seen.g * 587 + seen.b * 114) / 1000;
            }
        }
        return static_cast<int>(light / std::max(1, (to.x - from.x) * (to.y - from.y)));
    }

    Bitmap pictureWithThePointerOn(std::size_t position)
    {
        game.movePointer(cupOnScreen(position));
        game.frame(2);
        return game.takePicture();
    }
};

TEST_F(SiskinPictureTest, UnderTheCarriedChipAFreeCupLightsAndOneWithAChipDoesNot)
{
    const std::vector<std::size_t> others = emptyOfBall();
    const std::size_t covered = others[0];
    const std::size_t free = others[1];
    call(true);
    drop(covered);
    call(true);
    waitForChip();
    const Bitmap onCovered = pictureWithThePointerOn(covered);
    const Bitmap onFree = pictureWithThePointerOn(free);
    EXPECT_EQ(rimLight(onCovered, covered), rimLight(onFree, covered));
    EXPECT_GT(rimLight(onFree, free), rimLight(onCovered, free) + 15);
}

TEST_F(SiskinPlayTest, LeavingTheScreenPutsTheCarriedChipBack)
{
    call(true);
    waitForChip();
    EXPECT_TRUE(isCarrying());
    const FHandle<FScreen> left = game.leaveFor(k_screenHub);
    EXPECT_FALSE(isCarrying());
    EXPECT_EQ(firstChipLeft(), 0U);
}

TEST_F(SiskinPlayTest, WithoutAPrizeInTheScriptTheBallIsWorthCashAndTheShuffleLeavesEachCupOnAPlace)
{
    const ProductRef ball = prize();
    EXPECT_EQ(ball->category, k_categoryCash);
    EXPECT_EQ(std::ranges::count(k_siskinCashPrizes, static_cast<int>(ball->price)), 1) << ball->price;

    // The cups change places 1200 ms apart, each pair as the move before it has ended.
    std::vector<int> swappedAtMs;
    ASSERT_TRUE(game.runUntil(
        [&] {
            if (swaps() > static_cast<int>(swappedAtMs.size()))
                swappedAtMs.push_back(elapsed());
            return isAnswering();
        },
        120'000));
    EXPECT_EQ(swaps(), k_siskinSwaps);
    ASSERT_EQ(swappedAtMs.size(), static_cast<std::size_t>(k_siskinSwaps));
    for (std::size_t swap = 1; swap < swappedAtMs.size(); ++swap)
        EXPECT_NEAR(swappedAtMs[swap] - swappedAtMs[swap - 1], 1200, ApplicationDriver::k_frameMs) << swap;
    std::set<std::size_t> shells(shellOrder().begin(), shellOrder().end());
    EXPECT_EQ(shells.size(), k_siskinShells);
    for (std::size_t position = 0; position < k_siskinShells; ++position)
        EXPECT_EQ(cupAt(position).getPosition(), placeOf(position)) << position;
}

TEST_F(SiskinPlayTest, TwoCupsTradePlacesInASecondThePanelSlidesInInTwoAndAChipSettlesInAQuarterEasingOut)
{
    ASSERT_TRUE(game.runUntil([&] { return swaps() == 1; }, 120'000));
    std::size_t moving = 0;
    while (moving < k_siskinShells && cupAt(moving).getPosition() == placeOf(moving))
        ++moving;
    ASSERT_LT(moving, k_siskinShells) << "no cup set off";
    {
        SCOPED_TRACE("a swap");
        expectMovesTo(game, cupAt(moving), placeOf(moving), 1000);
    }

    const FWidget& panel = *screen().m_pricePanel;
    ASSERT_TRUE(game.runUntil([&] { return panel.isVisible(); }, 120'000));
    {
        SCOPED_TRACE("the price panel");
        expectMovesTo(game, panel, screen().m_panelShown->getPosition(), 2000);
    }

    call(true);
    const std::size_t position = emptyOfBall()[0];
    const FWidget& chip = *screen().m_chips[firstChipLeft()];
    drop(position);
    SCOPED_TRACE("a chip");
    expectMotion(game, chip, {chip.getPosition(), chipSpot(position).getPosition(), 250, {}, EasingCurve::k_easeOut});
}

TEST_F(SiskinPlayTest, FourRightAnswersLayTheLastChipByItselfAndARightBonusPickPaysFiveHundredOnce)
{
    const std::vector<std::size_t> others = emptyOfBall();
    for (std::size_t item = 0; item < k_siskinItems; ++item) {
        call(true);
        if (item < 3) {
            // A press on a cup that has a chip already keeps the chip on the cursor.
            if (item > 0) {
                waitForChip();
                game.click(cupOnScreen(others[0]));
                EXPECT_TRUE(isPlacing());
            }
            drop(others[item]);
        }
    }
    ASSERT_TRUE(game.runUntil([&] { return isPickingBonus(); }, 60'000));
    EXPECT_EQ(chipsPlaced(), k_siskinShells);
    EXPECT_EQ(firstChipLeft(), k_siskinItems);
    // A press beside the cups leaves the pick open.
    game.click(besideTheCups());
    EXPECT_TRUE(isPickingBonus());
    const Cues cues = watchCues(
        game, screen(), [&] { return !isPickingBonus(); },
        [&] {
            game.click(cupOnScreen(ball()));
            EXPECT_FALSE(isPickingBonus());
            game.click(cupOnScreen(others[0]));
        });
    // Their spacing is seen in the reveal's win: the second click here takes frames of its own.
    EXPECT_EQ(cues.ticks(), 10);
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    EXPECT_TRUE(cues.showed(k_moodWinSmall));

    const GameResult& filed = result();
    EXPECT_TRUE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_win);
    EXPECT_EQ(filed.cash, std::vector{k_siskinBonus});
    EXPECT_EQ(filed.figures, std::vector{1});
    ASSERT_EQ(filed.prizes.size(), 1U);
    EXPECT_EQ(filed.prizes[0], prize());
    EXPECT_EQ(screen().paidAtOnce(), paid);
}

TEST_F(SiskinPlayTest, AWrongBonusPickStillWinsThePrizeButNotTheBonusAndTheBallIsShown)
{
    ASSERT_TRUE(playToTheBonusPick());
    game.click(cupOnScreen(emptyOfBall()[0]));
    const GameResult& filed = result();
    EXPECT_TRUE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_win);
    EXPECT_THAT(filed.cash, IsEmpty());
    EXPECT_EQ(filed.figures, std::vector{0});
    EXPECT_THAT(filed.prizes, ElementsAre(prize()));
    EXPECT_TRUE(game.runUntil([&] { return cupAt(ball()).getAlpha() == 0; }, 3000));
}

TEST_F(SiskinPlayTest, TheBonusSumPopsUpAndGoesOnceItsFiguresHaveSettled)
{
    ASSERT_TRUE(playToTheBonusPick());
    game.click(cupOnScreen(ball()));
    EXPECT_NEAR(amountShownMs(), k_popMs, 150);
    EXPECT_EQ(result().cash, std::vector{k_siskinBonus});
}

TEST_F(SiskinPlayTest, FiftyDaysIntoTheWaitForAChipTheFreeCupsStillPulseOnTheirBeat)
{
    // A beat lights the free cups fully halfway through; fifty days is past what 32 bits of milliseconds hold.
    constexpr int k_beatMs = 900;
    constexpr std::int64_t k_fiftyDaysMs = 50LL * 24 * 3600 * 1000;
    constexpr int k_halfDayMs = 12 * 3600 * 1000;
    call(true);
    waitForChip();
    game.movePointer(besideTheCups());
    const std::int64_t intoBeat = glowMs() % k_beatMs;
    game.run([&] {
        for (std::int64_t waited = 0; waited < k_fiftyDaysMs; waited += k_halfDayMs)
            updateScreen(k_halfDayMs);
        updateScreen(static_cast<int>((k_beatMs / 2 - intoBeat + k_beatMs) % k_beatMs));
    });
    ASSERT_TRUE(isPlacing());
    for (std::size_t position = 0; position < k_siskinShells; ++position) {
        EXPECT_TRUE(glow(position).isVisible()) << position;
        EXPECT_EQ(glow(position).getAlpha(), 255) << position;
    }
}

TEST_F(SiskinPlayTest, APauseLaysTheCarriedChipDownAndAPlacedChipLiesFourSecondsBeforeTheNextItem)
{
    call(true);
    waitForChip();
    ASSERT_TRUE(isCarrying());
    game.run([&] { game.application().setPaused(true); });
    game.frame();
    EXPECT_FALSE(isCarrying());
    game.run([&] { game.application().setPaused(false); });
    game.frame();
    EXPECT_TRUE(isCarrying());
    drop(emptyOfBall()[0]);
    const int dropped = elapsed();
    // The line that asked for the chip may begin like a lead-in; it goes on, and then the lead-in comes.
    ASSERT_TRUE(game.runUntil([&] { return !leadsIn(); }));
    ASSERT_TRUE(game.runUntil([&] { return leadsIn(); }));
    EXPECT_NEAR(elapsed() - dropped, 4000, 40);
}

/// The chip rides along with the pointer from cup to cup; in a pause a press on a free cup lays it nowhere.
TEST_F(SiskinPlayTest, TheCarriedChipRidesWithThePointerAndAPressInAPauseLaysItNowhere)
{
    call(true);
    waitForChip();
    ASSERT_TRUE(isCarrying());
    const auto offsetAt = [&](std::size_t position) {
        game.movePointer(cupOnScreen(position));
        game.frame();
        return carriedCorner() - cupOnScreen(position);
    };
    // The cups' layer is scaled: the chip lands on whole pixels of its own.
    const FPoint onFirst = offsetAt(0);
    const FPoint onLast = offsetAt(3);
    EXPECT_NEAR(onFirst.x, onLast.x, 2);
    EXPECT_NEAR(onFirst.y, onLast.y, 2);

    const std::size_t free = emptyOfBall()[0];
    game.run([&] { game.application().setPaused(true); });
    game.frame();
    game.click(cupOnScreen(free));
    EXPECT_FALSE(hasChip(free));
    EXPECT_TRUE(isPlacing());
    game.run([&] { game.application().setPaused(false); });
    game.frame();
    drop(free);
}

TEST_F(SiskinPlayTest, WithTheBallUnderTheOneEmptyCupTheCoveredCupsAreLiftedFromTheLeftAndTheThirdLoses)
{
    const std::vector<std::size_t> others = emptyOfBall();
    for (std::size_t item = 0; item < k_siskinItems; ++item) {
        call(item < 3);
        if (item < 3)
            drop(others[item]);
    }
    std::vector<std::size_t> lifts;
    std::vector<int> liftedAt;
    std::vector<int> anticipatedAt;
    bool anticipating = false;
    const Cues cues = watchCues(
        game, screen(),
        [&] {
            if (lifted() != k_siskinNoShell && noteChange(lifts, lifted())) {
                liftedAt.push_back(elapsed());
            }
            const bool now = anticipates();
            if (now && !anticipating && !lifts.empty())
                anticipatedAt.push_back(elapsed());
            anticipating = now;
            return screen().result().has_value();
        },
        {}, 180'000);
    EXPECT_EQ(lifts, others);
    // After a cup that decides nothing, the next line comes three seconds on, however long the line over it lasts;
    // its first letter is typed a few frames after it begins.
    ASSERT_EQ(anticipatedAt.size(), 2U);
    for (std::size_t lift = 0; lift < anticipatedAt.size(); ++lift)
        EXPECT_NEAR(anticipatedAt[lift] - liftedAt[lift], 3050, 50) << lift;
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_EQ(cues.applauseAfterASecond, 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
    EXPECT_TRUE(isDecided());
    const GameResult& filed = *screen().result();
    EXPECT_FALSE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_loss);
    EXPECT_TRUE(filed.cash.empty());
    EXPECT_EQ(filed.figures, std::vector{0});
    EXPECT_EQ(screen().paidAtOnce(), paid);
    // The cups lifted before the last came down where they stand.
    for (std::size_t lift = 0; lift + 1 < lifts.size(); ++lift)
        EXPECT_EQ(cupAt(lifts[lift]).getPosition(), placeOf(lifts[lift]));
}

TEST_F(SiskinPlayTest, OneChipOnTheBallWinsThroughTheRevealAndLeavesTheLastEmptyCupDown)
{
    call(true);
    drop(ball());
    for (int item = 1; item < static_cast<int>(k_siskinItems); ++item)
        call(false);
    const Cues cues = watchCues(
        game, screen(), [&] { return game.application().sound().isTicking(); }, {}, 180'000);
    EXPECT_EQ(cues.ticks(), 10);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    EXPECT_TRUE(cues.showed(k_moodWinBig));
    const GameResult& filed = result();
    EXPECT_TRUE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_neutral);
    EXPECT_TRUE(filed.cash.empty());
    EXPECT_EQ(filed.figures, std::vector{0});
    EXPECT_EQ(filed.prizes.size(), 1U);
    EXPECT_EQ(cupAt(emptyOfBall().back()).getAlpha(), 255);
}

TEST_F(SiskinPlayTest, NoRightAnswerLosesWithoutAReveal)
{
    for (std::size_t item = 0; item < k_siskinItems; ++item)
        call(false);
    const GameResult& filed = result();
    EXPECT_FALSE(filed.won);
    EXPECT_EQ(filed.figures, std::vector{0});
    EXPECT_FALSE(hasRevealed());
    EXPECT_EQ(screen().paidAtOnce(), 0);
    // The ball's cup is lifted at the end.
    EXPECT_LT(cupAt(ball()).getAlpha(), 255);
}

TEST_F(SiskinPlayTest, EachFreeCupAndTheRingBeforeItLightWhereverThePointerMeetsThem)
{
    constexpr int k_inset = 8; // the cups are domes, and the rings round
    call(true);
    waitForChip();
    for (std::size_t position = 0; position < k_siskinShells; ++position) {
        for (const FWidget* spot : {&cupSpot(position), &chipSpot(position)}) {
            for (const FPoint aim : aimsAt(spot->getRect(), k_inset)) {
                game.movePointer(spot->mapToScreen(aim));
                game.frame();
                EXPECT_EQ(litCup(), position) << "cup " << position << " at " << aim.x << ", " << aim.y;
            }
        }
    }
    // Near the top right of the last cup.
    game.click(cupSpot(3).mapToScreen(aimsAt(cupSpot(3).getRect(), k_inset)[6]));
    EXPECT_EQ(chipsPlaced(), 1u);
    EXPECT_TRUE(hasChip(3));
}

TEST_F(SiskinPlayTest, TheCallsAtEveryItemAnswerAllAlongThem)
{
    for (std::size_t item = 0; item < k_siskinItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isAnswering(); }, 120'000));
        for (const FButton* button : {&higherButton(), &lowerButton()})
            EXPECT_THAT(missedAims(game, *button, button->getHeight() / 4), IsEmpty()) << "item " << item;
        call(false);
    }
}

TEST_F(SiskinPictureTest, EachCupLightsJustInsideItsDrawnOutline)
{
    call(true);
    waitForChip();
    std::vector<std::vector<FPoint>> aims;
    for (std::size_t position = 0; position < k_siskinShells; ++position) {
        aims.push_back(edgeAimsAt(game, cupAt(position)));
        ASSERT_FALSE(aims.back().empty()) << "cup " << position;
    }
    for (std::size_t position = 0; position < k_siskinShells; ++position)
        for (const FPoint aim : aims[position]) {
            game.movePointer(aim);
            game.frame();
            EXPECT_EQ(litCup(), position) << "cup " << position << " at " << aim.x << ", " << aim.y;
        }
}

TEST_F(SiskinPlayTest, ACupThatDecidesNothingRisesInAQuarterFadesInASecondAndComesBackDownTwoSecondsLaterInHalfOne)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    const std::vector<std::size_t> others = emptyOfBall();
    for (std::size_t item = 0; item < k_siskinItems; ++item) {
        call(item < 3);
        if (item < 3)
            drop(others[item]);
    }
    const FImage& cup = cupAt(others[0]);
    const FPoint spot = placeOf(others[0]);
    const FPoint up = spot - FPoint{0, screen().m_liftHeight->getHeight()};
    ASSERT_TRUE(game.runUntil([&] { return cup.getPosition() != spot; }, 180'000));
    const std::int64_t start = game.now() - k_frame;
    EXPECT_EQ(lastEffect(), mark());
    game.advance(125 - k_frame);
    EXPECT_NEAR(cup.getTop(), (spot.y + up.y) / 2, (spot.y - up.y) / 8 + 1);
    game.advance(125 + k_frame);
    EXPECT_EQ(cup.getPosition(), up);
    EXPECT_NEAR(cup.getAlpha(), 255 * 3 / 4, 25);
    game.advance(250);
    EXPECT_NEAR(cup.getAlpha(), 255 / 2, 25);
    // It hangs there two seconds, unseen, and then comes down in half a second.
    game.advance(static_cast<int>(start + 2250 - 2 * k_frame - game.now()));
    EXPECT_EQ(cup.getPosition(), up);
    EXPECT_EQ(cup.getAlpha(), 0);
    ASSERT_TRUE(game.runUntil([&] { return cup.getPosition() != up; }, 4 * k_frame));
    expectMotion(game, cup, {up, spot, 500});
}
