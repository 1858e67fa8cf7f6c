#include "framework/core/FRandom.h"
#include "game/model/players/Profile.h"
#include "game/pricing/lapwing/Game_LapwingScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Middles.h"
#include "game_harness/Motions.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

using testing::IsEmpty;

TEST(LapwingTest, ExactlyOneDigitIsWrongAndAWrongTensDigitIsNearTheRealOneAndNeverNought)
{
    FRandom random(5);
    std::array<int, 2> wrongSides{};
    int farTens = 0;
    for (int price = 10; price <= 99; ++price) {
        for (int draw = 0; draw < 40; ++draw) {
            const PriceChoice choice = makePriceChoice(price, random);
            ++wrongSides[choice.tensWrong ? 1 : 0];
            ASSERT_EQ(choice.realPrice, price);
            ASSERT_GE(choice.shownPrice, 10) << price;
            ASSERT_LE(choice.shownPrice, 99) << price;
            EXPECT_EQ(choice.shownTens() != price / 10, choice.tensWrong) << price;
            EXPECT_EQ(choice.shownOnes() != price % 10, !choice.tensWrong) << price;
            if (choice.tensWrong && std::abs(choice.shownTens() - price / 10) > 2)
                ++farTens;
        }
    }
    EXPECT_GT(wrongSides[0], 1500);
    EXPECT_GT(wrongSides[1], 1500);
    // A normal spread of one: beyond two digits away is rare.
    EXPECT_LT(farTens, wrongSides[1] / 20);
}

TEST(LapwingTest, ADropTotalIsFiledByHowItComparesWithOneTopSlot)
{
    struct Case {
        int total;
        bool won;
        Grade grade;
        int allInTheTop;
    };
    const Case cases[] = {
        {0, false, Grade::k_loss, 0},   {100, true, Grade::k_neutral, 0}, {10000, true, Grade::k_neutral, 0},
        {10100, true, Grade::k_win, 0}, {40500, true, Grade::k_win, 0},   {50000, true, Grade::k_win, 1},
    };
    for (const Case& c : cases) {
        const LapwingOutcome outcome = judgeLapwing(c.total);
        EXPECT_EQ(outcome.won, c.won) << c.total;
        EXPECT_EQ(outcome.grade, c.grade) << c.total;
        EXPECT_EQ(outcome.allInTheTop, c.allInTheTop) << c.total;
    }
}

TEST(LapwingBoardTest, ThePegsLieWhereTheBoardsPictureHasThem)
{
    const LapwingBoard board({0, 0});
    const auto near = [](FPoint point, FPoint expected) {
        return std::abs(point.x - expected.x) <= 1 && std::abs(point.y - expected.y) <= 1;
    };
    EXPECT_TRUE(near(board.boardToScreen(LapwingBoard::pegAt(0, 0)), {146, 66}));
    EXPECT_TRUE(near(board.boardToScreen(LapwingBoard::pegAt(18, 0)), {402, 66}));
    EXPECT_TRUE(near(board.boardToScreen(LapwingBoard::pegAt(0, 12)), {124, 349}));
    EXPECT_TRUE(near(board.boardToScreen(LapwingBoard::pegAt(18, 12)), {423, 349}));
    // Nearer the front, a chip is drawn larger.
    EXPECT_GT(board.chipSizeAt(LapwingBoard::pegAt(9, 12)), board.chipSizeAt(LapwingBoard::pegAt(9, 0)));
}

TEST(LapwingBoardTest, AChipIsLetGoAboveThePegsWithinTheWindowAndLiftedWhenJustOverTheTopRow)
{
    const FPoint corner{222, 10};
    const LapwingBoard board(corner);
    // The picture's top left corner for a chip centred at a board point.
    const auto cornerFor = [&](float x, float y) {
        const FPoint centre = board.boardToScreen({x, y});
        const int size = board.chipSizeAt({x, y});
        return FPoint{centre.x - size / 2, centre.y - size / 2};
    };
    const FPoint high = cornerFor(9, -2.5f);
    EXPECT_EQ(board.acceptRelease(high), high);
    // Above the board's picture, but still within the layer in which the chip falls.
    const FPoint overThePicture{high.x, corner.y - 5};
    EXPECT_EQ(board.acceptRelease(overThePicture), overThePicture);

    const FPoint justOver = cornerFor(6, -0.4f);
    const std::optional<FPoint> lifted = board.acceptRelease(justOver);
    ASSERT_TRUE(lifted);
    EXPECT_LT(lifted->y, justOver.y - 20);
    EXPECT_NEAR(board.screenToBoard(*lifted).y, -3.25 - LapwingBoard::k_chipRadius, 0.3);

    struct Refused {
        const char* where;
        FPoint corner;
    };
    const Refused refused[] = {
        {"among the pegs", cornerFor(9, 6)},
        {"far down the board", cornerFor(9, 18)},
        {"left of the window", {corner.x + LapwingBoard::k_windowLeft - 30, high.y}},
        {"right of the window", {corner.x + LapwingBoard::k_windowRight + 10, high.y}},
        {"at the layer's top", {high.x, 0}},
        {"outside the funnel", cornerFor(-1.5f, -1.2f)},
    };
    for (const Refused& r : refused)
        EXPECT_FALSE(board.acceptRelease(r.corner)) << r.where;
}

TEST(LapwingBoardTest, UnderTheLastRowAChipTakesTheChannelOfTheNearestOddColumn)
{
    struct Case {
        float x;
        float column;
        int slot;
    };
    const Case cases[] = {{7.9f, 7, 3}, {8.1f, 9, 4}, {8.0f, 9, 4}, {16.5f, 17, 8}, {17.9f, 17, 8}, {0.2f, 1, 0}};
    FRandom random(1);
    for (const Case& c : cases) {
        LapwingBoard board({0, 0});
        board.start({c.x, 12.7f * LapwingBoard::k_rowHeight}, {0.05f, 0.1f});
        EXPECT_EQ(board.slot(), c.slot) << c.x;
        EXPECT_TRUE(board.step(random));
        EXPECT_EQ(board.lastContact(), LapwingBoard::Contact::k_channel) << c.x;
        EXPECT_FLOAT_EQ(board.chip().x, c.column) << c.x;
        EXPECT_FLOAT_EQ(board.velocity().x, 0) << c.x;
        EXPECT_GE(board.velocity().y, 0.15f) << c.x;
    }
    // Slot k takes a chip from x = 2k up to 2k + 2: each edge between two slots belongs to the right-hand one.
    for (int slot = 1; slot < static_cast<int>(k_lapwingSlots); ++slot) {
        const auto edge = static_cast<float>(2 * slot);
        for (const auto& [x, expected] : {std::pair{edge, slot}, std::pair{std::nextafter(edge, 0.0f), slot - 1}}) {
            LapwingBoard board({0, 0});
            board.start({x, 12.7f * LapwingBoard::k_rowHeight});
            EXPECT_EQ(board.slot(), expected) << x;
        }
    }
}

TEST(LapwingBoardTest, AChipStraightOverAPegIsThrownToOneSideOrTheOther)
{
    std::set<bool> sides;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        FRandom random(seed);
        LapwingBoard board({0, 0});
        const FPointF peg = LapwingBoard::pegAt(8, 4);
        board.start({peg.x, peg.y - 0.7f}, {0, 0.2f});
        ASSERT_TRUE(board.step(random));
        EXPECT_EQ(board.lastContact(), LapwingBoard::Contact::k_peg);
        EXPECT_GE(std::abs(board.velocity().x), 0.1 - 1e-6) << seed;
        sides.insert(board.velocity().x > 0);
    }
    EXPECT_EQ(sides.size(), 2u);
}

TEST(LapwingBoardTest, AWallPushesAChipTowardTheMiddleAndASideOrTheFunnelPutsItBack)
{
    using Contact = LapwingBoard::Contact;
    constexpr float h = LapwingBoard::k_rowHeight;
    struct Case {
        const char* where;
        FPointF chip;
        Contact contact;
        float vx;
    };
    // The wall of row 4 runs from (0, 4h) to (1, 5h) on the left, and from (18, 4h) to (17, 5h) on the right. At 1.5
    // rows above the top, the funnel's lines stand at -1.5 and 19.5.
    const Case cases[] = {{"left wall", {1.0f, 4.5f * h}, Contact::k_wall, 0.1f},
                          {"right wall", {17.0f, 4.5f * h}, Contact::k_wall, -0.1f},
                          {"left side", {-0.1f, 3.5f * h}, Contact::k_side, 1.0f / 30},
                          {"right side", {18.1f, 3.5f * h}, Contact::k_side, -1.0f / 30},
                          {"left of the funnel", {-2.5f, -1.5f * h}, Contact::k_side, 1.0f / 30},
                          {"right of the funnel", {20.5f, -1.5f * h}, Contact::k_side, -1.0f / 30}};
    FRandom random(1);
    for (const Case& c : cases) {
        LapwingBoard board({0, 0});
        board.start(c.chip, {0, 0.05f});
        ASSERT_TRUE(board.step(random)) << c.where;
        EXPECT_EQ(board.lastContact(), c.contact) << c.where;
        EXPECT_NEAR(board.velocity().x, c.vx, 1e-6) << c.where;
        EXPECT_GT(board.chip().x, -1.5f) << c.where;
        EXPECT_LT(board.chip().x, 19.5f) << c.where;
        if (c.contact == Contact::k_wall) {
            EXPECT_FLOAT_EQ(board.velocity().y, 0) << c.where;
        }
    }
    // Between the funnel's lines it flies freely.
    LapwingBoard board({0, 0});
    board.start({9.0f, -1.5f * h}, {0, 0.05f});
    EXPECT_FALSE(board.step(random));
    EXPECT_EQ(board.lastContact(), Contact::k_none);
}

TEST(LapwingBoardTest, EveryFallEndsOnTheLandingLineInASlotAndTheSlotsAllGetChips)
{
    std::set<int> slots;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        FRandom random(seed);
        LapwingBoard board({222, 10});
        // Let go anywhere along the window, well above the pegs.
        board.start({2.0f + static_cast<float>(seed % 15), -2.5f});
        int steps = 0;
        while (!board.hasLanded() && steps < 5000) {
            board.step(random);
            ++steps;
        }
        ASSERT_TRUE(board.hasLanded()) << seed;
        EXPECT_GT(board.chip().y, LapwingBoard::k_lastRow * LapwingBoard::k_rowHeight) << "landed among the pegs";
        EXPECT_EQ(board.chipRect().bottom, LapwingBoard::k_landingLine);
        slots.insert(board.slot());
    }
    EXPECT_EQ(slots.size(), k_lapwingSlots);
}

/// Plays the real screen: it picks digits with the mouse and carries chips to the board.
class LapwingPlayTest : public testing::Test {
protected:
    LapwingPlayTest() = default;
    explicit LapwingPlayTest(const GameRun::Options& options) : game(options) {}

    void pickDigits(bool right)
    {
        for (std::size_t item = 0; item < k_lapwingItems; ++item)
            pickDigit(item, right);
    }
    void pickDigit(std::size_t item, bool right)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_choiceOpen; }, 120'000)) << item;
        const bool tensWrong = screen.m_priceChoices[item].tensWrong;
        game.click(right != tensWrong ? *screen.m_tensButton : *screen.m_onesButton);
        EXPECT_FALSE(screen.m_choiceOpen);
        namedPrices.emplace_back(textOf(game.application().expandPlaceholders(makeText(L"{itemPrice}"))));
    }

    void awaitDrop()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_dragEnabled && !screen.m_carried.isCarrying(); }, 120'000));
    }

    const FImage& topChip() const { return *screen.topChip(); }
    FPoint topChipCentre() const
    {
        const FImage& chip = *screen.topChip();
        return chip.mapToScreen(chip.getCenter());
    }
    int dropTotal() const { return screen.m_total; }
    FPoint dropZoneCentre() const { return screen.m_dropZone->mapToScreen(screen.m_dropZone->getCenter()); }

    /// A fair drop, after which the chip is set over a slot's channel, under the pegs.
    void dropInto(int slot)
    {
        awaitDrop();
        game.drag(topChipCentre(), dropZoneCentre(), 6);
        ASSERT_TRUE(screen.m_falling);
        restartFallAt({2.0f * static_cast<float>(slot) + 1, 12.4f * LapwingBoard::k_rowHeight});
    }
    /// The chip now falling goes on from there, as it would from a release.
    void restartFallAt(FPointF centre)
    {
        game.run([&] { screen.m_board.start(centre); });
    }

    struct Landing {
        int sounds = 0;
        int blinks = 0;
        /// When the light went out each time, by the screen's clock.
        std::vector<int> outAtMs;
    };
    /// Of the chip now falling, from its fall to the end of its blinks: the landing chimes, and how often the light of
    /// its slot went out.
    Landing watchLanding()
    {
        const FWidget& chip = *screen.m_chips[static_cast<std::size_t>(chipsLeft())];
        Landing landing;
        bool lit = false;
        while (isFalling() || chip.isVisible()) {
            if (lastEffect() == screen.m_landingChime) {
                ++landing.sounds;
                playMark();
            }
            const bool nowLit =
                !isFalling() && screen.m_slotLights[static_cast<std::size_t>(screen.m_slot)]->isVisible();
            if (lit && !nowLit) {
                ++landing.blinks;
                landing.outAtMs.push_back(screen.elapsedMs());
            }
            lit = nowLit;
            game.frame();
        }
        return landing;
    }

    /// What the host says up to each drop, from the end of the pricing on, to the end of the line that offers the
    /// chip; each chip then falls into the first slot.
    std::vector<std::vector<std::wstring>> linesBeforeEachDrop()
    {
        std::vector<std::vector<std::wstring>> drops;
        do {
            drops.push_back(linesUntil(
                game, screen, [&] { return dragEnabled() && !isCarrying() && !screen.dialogueBox()->isTyping(); }));
            dropInto(0);
        } while (chipsLeft() > 0);
        return drops;
    }

    void playOut()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 120'000));
    }

    ProductList& items() { return screen.m_items; }
    std::array<PriceChoice, k_lapwingItems>& choices() { return screen.m_priceChoices; }
    int chipsLeft() const { return screen.m_chipsLeft; }
    /// As if earlier chips had won so much.
    void setTotal(int total) { screen.m_total = total; }
    bool isCarrying() const { return screen.m_carried.isCarrying(); }
    int carriedSide() const { return screen.m_carried.piece()->getWidth(); }
    bool isDropZoneLit() const { return screen.m_dropZoneGlow->isBlinking(); }
    /// The glow of the tray's top chip.
    bool isTrayLit() const { return screen.m_chipGlows.at(static_cast<std::size_t>(chipsLeft() - 1))->isBlinking(); }
    bool isFalling() const { return screen.m_falling; }
    bool dragEnabled() const { return screen.m_dragEnabled; }
    const LapwingBoard& board() const { return screen.m_board; }
    /// A sound of the screen's that it plays neither at a pick nor at a release, to tell what comes after it.
    const FHandle<FSample>& mark() const { return screen.m_slideSound; }
    void playMark()
    {
        game.run([&] { game.application().sound().playSoundEffect(mark()); });
    }
    FHandle<FAudioSource> lastEffect() const { return game.application().sound().lastEffect(); }
    const FHandle<FSample>& awardSound() const { return screen.m_awardSound; }
    /// A sound of the screen's, in the place of one that the first product would bring.
    void giveTheFirstProductASound()
    {
        game.run([&] { screen.m_itemWidgets[0]->setSpeech(mark()); });
    }
    bool isChoiceOpen() const { return screen.m_choiceOpen; }
    bool isMusicFadedOut() const { return game.application().sound().isMusicFadedOut(); }

    int winnings() const { return screen.activePlayer()->lifetimeWinnings(); }
    int elapsed() const { return screen.elapsedMs(); }
    /// The host has begun the opening line.
    bool isOpening() const
    {
        const std::wstring_view typed = screen.dialogueBox()->typedText();
        return !typed.empty() &&
               textOf(game.application().expandPlaceholders(screen.m_openingLine.text)).starts_with(typed);
    }
    bool showsTheTopAmount() const { return screen.m_amountCounter != nullptr; }
    bool isPricing() const { return screen.m_chipTray->isVisible(); }
    FPoint boardCentre() const { return screen.m_boardArea->mapToScreen(screen.m_boardArea->getCenter()); }

    GameRun game;
    Game_LapwingScreen& screen = game.show<Game_LapwingScreen>(game.model().startMiniGame(k_screenLapwing));
    /// The price that the host names at each pick.
    std::vector<std::wstring> namedPrices;
    const int winningsBefore = winnings();
};

TEST_F(LapwingPlayTest, FourRightPicksGiveFiveChipsAndPayEachItemToTheDollarAtOnce)
{
    // A price of $24.50 shows 2 and 5, is named as the card shows it, $25, and pays $24.
    game.run([&] {
        Product item = *items()[0];
        item.price = 24.5f;
        items()[0] = makeHandle<Product>(item);
        choices()[0] = makePriceChoice(item.roundedPrice(), service<FRandom>());
    });
    EXPECT_EQ(choices()[0].realPrice, 25);
    pickDigits(true);
    int expected = 0;
    for (const ProductRef& item : items())
        expected += static_cast<int>(item->price);
    awaitDrop();
    EXPECT_EQ(chipsLeft(), 5);
    EXPECT_EQ(namedPrices.front(), L"$25");
    EXPECT_EQ(winnings() - winningsBefore, expected);
    EXPECT_EQ(screen.paidAtOnce(), expected);
    for (std::size_t item = 0; item < k_lapwingItems; ++item) {
        EXPECT_TRUE(screen.m_rightMarks[item]->isVisible());
        EXPECT_FALSE(screen.m_wrongMarks[item]->isVisible());
    }
}

TEST_F(LapwingPlayTest, FiveChipsInTheTopSlotFileFiftyThousandAsTheBestResultWithItsFlag)
{
    pickDigits(true);
    for (int chip = 0; chip < k_lapwingMostChips; ++chip)
        dropInto(k_lapwingTopSlot);
    playOut();
    const GameResult& result = *screen.result();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_win);
    EXPECT_EQ(result.cash, std::vector<int>{50000});
    EXPECT_EQ(result.figures, std::vector<int>{1});
    EXPECT_EQ(textOf(screen.m_totalLabel->getText()), formatAmount(50000));
}

TEST_F(LapwingPlayTest, OneChipAndNoRightPickLeaveExactlyTheTopSlotAsTheMiddleResult)
{
    pickDigits(false);
    EXPECT_EQ(winnings(), winningsBefore);
    for (std::size_t item = 0; item < k_lapwingItems; ++item)
        EXPECT_EQ(namedPrices[item], formatAmount(Language::k_english, choices()[item].realPrice)) << item;
    // A single chip hears the line for the one chip left, which says how to drop it; the music has gone on the way
    // to the board.
    awaitDrop();
    ASSERT_TRUE(game.runUntil([&] { return !screen.dialogueBox()->isTyping(); }));
    EXPECT_EQ(screen.dialogueBox()->typedText(), textOf(screen.m_lastChipLine.text));
    EXPECT_TRUE(isMusicFadedOut());
    dropInto(k_lapwingTopSlot);
    playOut();
    const GameResult& result = *screen.result();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_neutral);
    EXPECT_EQ(result.cash, std::vector<int>{10000});
    EXPECT_EQ(result.figures, std::vector<int>{0});
}

TEST_F(LapwingPlayTest, ALoneChipHearsTheOneChipLinesAndNeitherTheDropLessonNorANextChip)
{
    pickDigits(false);
    const std::vector<std::vector<std::wstring>> drops = linesBeforeEachDrop();
    ASSERT_EQ(drops.size(), 1u);
    const std::vector<std::wstring>& said = drops[0];
    EXPECT_TRUE(saidAnyOf(said, {&screen.m_oneChipLine, 1}));
    EXPECT_EQ(said.back(), *screen.m_lastChipLine.text) << "the line that offers the chip";
    EXPECT_FALSE(saidAnyOf(said, {&screen.m_dropLine, 1}));
    EXPECT_FALSE(saidAnyOf(said, screen.m_nextChipLines));
}

TEST_F(LapwingPlayTest, SeveralChipsHearTheDropLessonFirstAndTheLastChipLineOnlyAtTheirLast)
{
    pickDigits(true);
    const std::vector<std::vector<std::wstring>> drops = linesBeforeEachDrop();
    ASSERT_EQ(drops.size(), static_cast<std::size_t>(k_lapwingMostChips));
    EXPECT_EQ(drops.front().back(), *screen.m_dropLine.text);
    for (std::size_t drop = 1; drop + 1 < drops.size(); ++drop)
        EXPECT_TRUE(saidAnyOf({drops[drop].back()}, screen.m_nextChipLines)) << drop;
    EXPECT_EQ(drops.back().back(), *screen.m_lastChipLine.text);
}

TEST_F(LapwingPlayTest, AnEmptySlotForTheLastChipEndsTheGameOnTheNothingWonText)
{
    pickDigits(false);
    // Up to the moment, and at it: nothing won is not cheered, however briefly.
    int loudest = 0;
    const Cues cues = watchCues(
        game, screen,
        [&] {
            loudest = std::max(loudest, game.application().crowd().applauseLevel());
            return screen.contestantPanel()->contestant().mood() == k_moodLoseBig;
        },
        [&] { dropInto(3); });
    EXPECT_LT(loudest, Crowd::k_cheeringLevel);
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_TRUE(cues.showed(k_moodLoseSmall));
    EXPECT_EQ(cues.applauseAfterASecond, 0);
    playOut();
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_EQ(screen.result()->cash, std::vector<int>{0});
    EXPECT_EQ(screen.dialogueBox()->typedText(), textOf(screen.m_nothingWonText));
}

TEST_F(LapwingPlayTest, AWinEndingOnAnEmptySlotLeavesNoLineThatSaysItPaidNothing)
{
    pickDigits(false);
    game.run([&] { setTotal(500); });
    dropInto(3);
    playOut();
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.dialogueBox()->typedText(), L"");
}

class LapwingLandingTest : public LapwingPlayTest,
                           public testing::WithParamInterface<std::tuple<int, int, int, int>> {};

TEST_P(LapwingLandingTest, ALandingBlinksTheLightOfItsSlotAndSoundsByWhatItPays)
{
    const auto [slot, sounds, blinks, pays] = GetParam();
    pickDigits(false);
    dropInto(slot);
    const Landing landing = watchLanding();
    EXPECT_EQ(landing.sounds, sounds);
    EXPECT_EQ(landing.blinks, blinks);
    EXPECT_EQ(dropTotal(), pays);
    // On for a beat of 250 ms and off for the next.
    for (std::size_t blink = 1; blink < landing.outAtMs.size(); ++blink)
        EXPECT_NEAR(landing.outAtMs[blink] - landing.outAtMs[blink - 1], 500, ApplicationDriver::k_frameMs) << blink;
}

// The outer slots pay $100, the next $500, the next $1,000, the middle $10,000 and its neighbours nothing, alike on
// either side.
INSTANTIATE_TEST_SUITE_P(Slots, LapwingLandingTest,
                         testing::Values(std::tuple{0, 1, 3, 100}, std::tuple{8, 1, 3, 100}, std::tuple{7, 3, 3, 500},
                                         std::tuple{2, 5, 3, 1000}, std::tuple{6, 5, 3, 1000},
                                         std::tuple{4, 10, 5, 10000}));

TEST_F(LapwingPlayTest, AFirstProductWithASoundOfItsOwnKeepsTheMusicOnForTheBoard)
{
    giveTheFirstProductASound();
    pickDigits(false);
    awaitDrop();
    EXPECT_FALSE(isMusicFadedOut());
}

TEST_F(LapwingPlayTest, AnOpenDigitAnswersThePointerWithItsHighlightAndASound)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoiceOpen(); }, 120'000));
    const FButton& tens = *screen.m_tensButton;
    const FPoint onTens = tens.mapToScreen(tens.getCenter());
    const FPoint offBoth = onTens - FPoint{0, 2 * tens.getHeight()};
    game.movePointer(offBoth);
    for (int visit = 0; visit < 2; ++visit) {
        playMark();
        game.movePointer(onTens);
        EXPECT_EQ(lastEffect(), screen.m_hoverSound) << visit;
        EXPECT_TRUE(screen.m_tensHover->isVisible()) << visit;
        EXPECT_FALSE(screen.m_buttonFrame->isVisible()) << visit;
        // Moving on over the same digit is no new visit.
        playMark();
        game.movePointer(onTens + FPoint{1, 0});
        EXPECT_EQ(lastEffect(), mark()) << visit;
        game.movePointer(offBoth);
        EXPECT_FALSE(screen.m_tensHover->isVisible()) << visit;
        EXPECT_TRUE(screen.m_buttonFrame->isVisible()) << visit;
    }
}

TEST_F(LapwingPlayTest, TheDigitsStandInTheColumnBeingPricedAndTheFirstWhereTheSetHasThem)
{
    constexpr int k_inset = 4; // the digits' faces have round corners
    const FButton& tens = *screen.m_tensButton;
    const FButton& ones = *screen.m_onesButton;
    const FPoint tensHome = tens.getPosition();
    const FPoint onesHome = ones.getPosition();
    for (std::size_t item = 0; item < k_lapwingItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isChoiceOpen(); }, 120'000)) << item;
        const FPoint offset = screen.m_columnMarks[item]->getPosition() - screen.m_columnMarks[0]->getPosition();
        EXPECT_EQ(tens.getPosition(), tensHome + offset) << item;
        EXPECT_EQ(ones.getPosition(), onesHome + offset) << item;
        // Wherever they stand, each digit answers all over its face.
        EXPECT_THAT(missedAims(game, tens, k_inset), IsEmpty()) << item;
        EXPECT_THAT(missedAims(game, ones, k_inset), IsEmpty()) << item;
        EXPECT_TRUE(hintsStandClear(screen, {&tens, &ones})) << item;
        game.click(ones.mapToScreen(aimsAt(ones.getRect(), k_inset)[5 + item]));
        EXPECT_FALSE(isChoiceOpen()) << item;
    }
}

TEST_F(LapwingPlayTest, ACardRisesItsHeightInASecondAndAHalfAndComesBackDownInFourTenthsBothEvenly)
{
    const FWidget& card = *screen.m_priceCards[0];
    const FPoint home = card.getPosition();
    expectMovesTo(game, card, home - FPoint{0, screen.m_cardSlide->getHeight()}, 1500);
    ASSERT_TRUE(game.runUntil([&] { return isChoiceOpen(); }, 120'000));
    game.click(*screen.m_onesButton);
    expectMovesTo(game, card, home, 400);
}

TEST_F(LapwingPlayTest, TheDigitsFrameFlashesDownToHalfItsAlphaOnceASecond)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoiceOpen(); }, 120'000));
    const FWidget& frame = *screen.m_buttonFrame;
    int lowest = 255;
    int highest = 0;
    for (int ms = 0; ms < 1000; ms += ApplicationDriver::k_frameMs) {
        lowest = std::min(lowest, frame.getAlpha());
        highest = std::max(highest, frame.getAlpha());
        game.frame();
    }
    EXPECT_NEAR(lowest, 128, 6);
    EXPECT_NEAR(highest, 255, 6);
}

/// What a right pick sets going at once: the stamp growing as it fades, and the chip it wins beating once.
TEST_F(LapwingPlayTest, ARightPickGrowsTheStampHalfAgainAsItFadesAndTheWonChipBeatsFifteenPercentEachWay)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoiceOpen(); }, 120'000));
    const FWidget& stamp = *screen.m_rightStamp;
    const FRect before = stamp.getRect();
    game.click(choices()[0].tensWrong ? *screen.m_onesButton : *screen.m_tensButton);
    const FImage& chip = topChip();
    const int start = elapsed();
    int narrowest = chip.getRect().width();
    int widest = narrowest;
    bool halfwaySeen = false;
    // The beat runs from a quarter period before its start to half a period after it.
    while (elapsed() - start < 187 + 375 + ApplicationDriver::k_frameMs) {
        narrowest = std::min(narrowest, chip.getRect().width());
        widest = std::max(widest, chip.getRect().width());
        if (!halfwaySeen && elapsed() - start >= 375 - ApplicationDriver::k_frameMs) {
            halfwaySeen = true;
            EXPECT_NEAR(stamp.getAlpha(), 128, 16) << "halfway";
            EXPECT_NEAR(stamp.getRect().width(), before.width() * 1.25, before.width() / 20 + 2) << "halfway";
            EXPECT_NEAR(stamp.getRect().center().x, before.center().x, 2) << "it grows about its centre";
        }
        game.frame();
    }
    // The beat ends at the chip's own size.
    const int chipWidth = chip.getRect().width();
    EXPECT_NEAR(narrowest, chipWidth * 0.85, 2);
    EXPECT_NEAR(widest, chipWidth * 1.15, 2);
    game.advance(750 - (elapsed() - start) - 4 * ApplicationDriver::k_frameMs);
    ASSERT_TRUE(stamp.isVisible()) << "the stamp is out of sight before its 750 ms";
    EXPECT_NEAR(stamp.getRect().width(), before.width() * 1.5, before.width() / 20 + 2) << "near the end";
    EXPECT_GT(stamp.getAlpha(), 0) << "near the end";
    game.advance(5 * ApplicationDriver::k_frameMs);
    EXPECT_FALSE(stamp.isVisible()) << "at the end";
    EXPECT_EQ(stamp.getRect(), before) << "at the end";
}

TEST_F(LapwingPlayTest, InEveryColumnThePlaqueThatSaysWhatToDoIsWholeOnTheScreen)
{
    const FWidget& plaque = *screen.m_rulePlaque;
    const FRect drawn = plaque.getRect();
    for (std::size_t item = 0; item < k_lapwingItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isChoiceOpen(); }, 120'000)) << item;
        const FPoint topLeft = plaque.mapToScreen({drawn.left, drawn.top});
        const FPoint bottomRight = plaque.mapToScreen({drawn.right, drawn.bottom});
        EXPECT_GE(topLeft.x, 0) << item;
        EXPECT_LE(bottomRight.x, k_screenSize.width) << item;
        EXPECT_LE(bottomRight.y, k_screenSize.height) << item;
        game.click(*screen.m_tensButton);
    }
}

TEST_F(LapwingPlayTest, APickedChipSoundsTheAwardAndALetGoOneNothing)
{
    pickDigits(true);
    awaitDrop();
    playMark();
    game.press(topChipCentre());
    EXPECT_TRUE(isCarrying());
    EXPECT_EQ(lastEffect(), awardSound());
    playMark();
    for (const FPoint point : {dropZoneCentre(), dropZoneCentre() + FPoint{1, 0}})
        game.movePointer(point);
    game.release(dropZoneCentre() + FPoint{1, 0});
    EXPECT_TRUE(isFalling());
    EXPECT_EQ(lastEffect(), mark());
}

class LapwingPictureTest : public LapwingPlayTest {
protected:
    LapwingPictureTest() : LapwingPlayTest({.pictures = true}) {}
};

TEST_F(LapwingPictureTest, TheTopChipIsPickedUpJustInsideItsDrawnOutline)
{
    pickDigits(true);
    awaitDrop();
    const std::vector<FPoint> aims = edgeAimsAt(game, topChip());
    ASSERT_FALSE(aims.empty());
    for (const FPoint aim : aims) {
        game.press(aim);
        EXPECT_TRUE(isCarrying()) << aim.x << ", " << aim.y;
        game.release(aim);
        awaitDrop();
    }
}

TEST_F(LapwingPlayTest, AChipLetGoAmongThePegsGoesBackToTheTrayAndAFairDropThenFalls)
{
    pickDigits(false);
    awaitDrop();
    const FPoint home = topChipCentre();
    const FPoint amongThePegs =
        screen.m_boardArea->mapToScreen(board().boardToScreen(LapwingBoard::pegAt(9, 6)) + FPoint{0, 8});
    game.press(home);
    EXPECT_TRUE(isCarrying());
    EXPECT_EQ(game.application().cursorType(), CursorType::k_grab);
    game.drag(home, amongThePegs, 6);
    EXPECT_FALSE(isCarrying());
    EXPECT_FALSE(isFalling());
    EXPECT_TRUE(dragEnabled());
    EXPECT_EQ(chipsLeft(), 1);
    EXPECT_EQ(topChipCentre(), home);
    EXPECT_EQ(game.application().cursorType(), CursorType::k_pointer);

    game.drag(home, dropZoneCentre(), 6);
    EXPECT_TRUE(isFalling());
    EXPECT_EQ(chipsLeft(), 0);
}

/// A chip carried over the board grows as it comes nearer, as the board does, and only the button that took it lets it
/// go: another's press and release over the drop zone leave it in the hand.
TEST_F(LapwingPlayTest, AChipCarriedGrowsWithTheBoardAndOnlyItsOwnButtonLetsItGo)
{
    pickDigits(false);
    awaitDrop();
    const FPoint low = screen.m_boardArea->mapToScreen(board().boardToScreen(LapwingBoard::pegAt(9, 12)));
    game.press(topChipCentre());
    ASSERT_TRUE(isCarrying());
    game.movePointer(dropZoneCentre());
    const int far = carriedSide();
    game.movePointer(low);
    const int near = carriedSide();
    EXPECT_GT(near, far);
    game.movePointer(dropZoneCentre());
    EXPECT_EQ(carriedSide(), far);

    game.press(dropZoneCentre(), PointerButton::k_right);
    game.release(dropZoneCentre(), PointerButton::k_right);
    EXPECT_TRUE(isCarrying());
    EXPECT_FALSE(isFalling());
    game.release(dropZoneCentre());
    EXPECT_TRUE(isFalling());
}

/// In a pause a press takes no chip. A chip taken lights the drop zone in place of its tray; one let go among the pegs
/// lights its tray again and the drop zone no more.
TEST_F(LapwingPlayTest, AChipCarriedLightsTheDropZoneAndOneGivenBackItsTray)
{
    pickDigits(false);
    awaitDrop();
    const FPoint home = topChipCentre();
    game.run([&] { game.application().setPaused(true); });
    game.press(home);
    EXPECT_FALSE(isCarrying());
    game.release(home);
    game.run([&] { game.application().setPaused(false); });

    game.press(home);
    ASSERT_TRUE(isCarrying());
    EXPECT_TRUE(isDropZoneLit());
    EXPECT_FALSE(isTrayLit());
    const FPoint amongThePegs =
        screen.m_boardArea->mapToScreen(board().boardToScreen(LapwingBoard::pegAt(9, 6)) + FPoint{0, 8});
    game.drag(home, amongThePegs, 6);
    EXPECT_FALSE(isCarrying());
    EXPECT_FALSE(isDropZoneLit());
    EXPECT_TRUE(isTrayLit());
}

TEST_F(LapwingPlayTest, APauseFreezesAFallThatThenGoesOnToLand)
{
    pickDigits(false);
    awaitDrop();
    game.drag(topChipCentre(), dropZoneCentre(), 6);
    game.advance(300);
    ASSERT_TRUE(isFalling());
    game.run([&] { game.application().setPaused(true); });
    const FPointF frozen = board().chip();
    game.advance(3000);
    EXPECT_EQ(board().chip(), frozen);
    game.run([&] { game.application().setPaused(false); });
    game.advance(100);
    EXPECT_NE(board().chip(), frozen);
    EXPECT_TRUE(game.runUntil([&] { return !isFalling(); }, 60'000));
}

/// One fall of the real screen, let go at the middle of the window after a losing pricing, with the frames of its
/// fall lasting a given time; a stall, when given, comes once the host has begun the falling line. A chip set among
/// the pegs at once is still bouncing from peg to peg when the host begins that line.
class LapwingFall : public LapwingPlayTest {
public:
    struct Landing {
        FPointF chip;
        int slot = 0;
    };

    LapwingFall() = default;
    explicit LapwingFall(std::uint32_t seed) : LapwingPlayTest({.seed = seed}) {}

    Landing fallWithFramesOf(int frameMs, int stallMs = 0, std::optional<FPointF> amongPegs = {})
    {
        pickDigits(false);
        awaitDrop();
        game.drag(topChipCentre(), dropZoneCentre(), 6);
        if (amongPegs)
            restartFallAt(*amongPegs);
        for (int fallenMs = 0; isFalling() && fallenMs < 600'000; fallenMs += frameMs) {
            if (stallMs > 0 && fallenMs >= 1200 && fallenMs - frameMs < 1200)
                game.stall(stallMs);
            game.stall(frameMs);
        }
        return {board().chip(), board().slot()};
    }

private:
    void TestBody() override {}
};

TEST(LapwingFallTest, AChipFallsTheSameWayAtEveryFrameRateAndThroughAStall)
{
    const LapwingFall::Landing atSixty = LapwingFall().fallWithFramesOf(16);
    // From 33 ms on a frame can hold two steps, both of which may touch a peg.
    for (const auto& [frameMs, stallMs] :
         {std::pair(7, 0), std::pair(33, 0), std::pair(45, 0), std::pair(250, 0), std::pair(16, 3000)}) {
        const LapwingFall::Landing landing = LapwingFall().fallWithFramesOf(frameMs, stallMs);
        EXPECT_EQ(landing.chip.x, atSixty.chip.x) << frameMs << " " << stallMs;
        EXPECT_EQ(landing.chip.y, atSixty.chip.y) << frameMs << " " << stallMs;
        EXPECT_EQ(landing.slot, atSixty.slot) << frameMs << " " << stallMs;
    }
}

TEST(LapwingFallTest, TheFallingLinesChancesComeAtTheSameStepOfABouncingFallAtEveryFrameRate)
{
    // The line is said a second after the let-go, and draws the chance of what is said from the same source as the
    // bounces; a fall cut into other frames must still find the same bounces on the same pegs.
    constexpr FPointF k_underTheTopRow{9.3f, 1.0f};
    constexpr std::uint32_t k_seed = 2;
    const LapwingFall::Landing atSixty = LapwingFall(k_seed).fallWithFramesOf(16, 0, k_underTheTopRow);
    for (const int frameMs : {7, 33, 50, 67}) {
        const LapwingFall::Landing landing = LapwingFall(k_seed).fallWithFramesOf(frameMs, 0, k_underTheTopRow);
        EXPECT_EQ(landing.chip.x, atSixty.chip.x) << frameMs;
        EXPECT_EQ(landing.slot, atSixty.slot) << frameMs;
    }
}

TEST_F(LapwingPlayTest, TheTopAmountComesTwoSecondsIntoTheChaseEvenWhenTheOpeningIsCutShortAndGoesAsThePricingBegins)
{
    ASSERT_TRUE(game.runUntil([&] { return isOpening(); }, 60'000));
    const int started = elapsed();
    // The line has been typing for a frame or two. A press cuts it short at once; the sign's lights go on chasing.
    game.click(boardCentre());
    ASSERT_TRUE(game.runUntil([&] { return !screen.dialogueBox()->isTyping(); }, 1000));
    ASSERT_LT(elapsed() - started, 1000);
    ASSERT_TRUE(game.runUntil([&] { return showsTheTopAmount(); }, 5000));
    EXPECT_NEAR(elapsed() - started, 2000, 100);
    ASSERT_TRUE(game.runUntil([&] { return !showsTheTopAmount(); }, 10'000));
    EXPECT_NEAR(elapsed() - started, 6000, 100);
    EXPECT_TRUE(isPricing());
}
class LapwingLanguageTest : public LapwingPlayTest, public testing::WithParamInterface<Language> {
protected:
    LapwingLanguageTest() : LapwingPlayTest({.language = GetParam()}) {}
};

TEST_P(LapwingLanguageTest, InEveryColumnTheHintsLeaveTheDigitsTheProductAndThePricesFoundSoFarInSight)
{
    const FButton& tens = *screen.m_tensButton;
    const FButton& ones = *screen.m_onesButton;
    for (std::size_t item = 0; item < k_lapwingItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isChoiceOpen(); }, 120'000)) << item;
        ASSERT_EQ(screen.popups().size(), 2U);
        EXPECT_TRUE(hintsStandClear(screen, {&tens, &ones})) << item;
        std::vector<const FWidget*> whole{screen.m_productSlots[item].get()};
        for (std::size_t before = 0; before < item; ++before)
            whole.push_back(screen.m_cardPrices[before].get());
        EXPECT_TRUE(hintsLeaveWhole(screen, whole)) << item;
        game.click(item % 2 == 0 ? tens : ones);
    }
}

TEST_P(LapwingLanguageTest, TheDropHintHangsUnderTheGuideAndLeavesItTheChipAndTheContestantInSight)
{
    pickDigits(false);
    awaitDrop();
    ASSERT_EQ(screen.popups().size(), 1U);
    const FWidget& chip = *screen.m_chips[static_cast<std::size_t>(chipsLeft() - 1)];
    EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_dropGuide.get(), &chip}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
    // Its tail points into the guide's width, just below it, where the chip is let go above the pegs.
    const FRect guide = screen.m_dropGuide->screenRect();
    const FPoint tip = pointedAt(*screen.popups()[0]);
    EXPECT_GT(tip.x, guide.left);
    EXPECT_LT(tip.x, guide.right);
    EXPECT_GE(tip.y, guide.bottom);
    EXPECT_LT(tip.y, guide.bottom + 40);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LapwingLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST_F(LapwingPlayTest, TheCameraGoesToTheChipsAndOnToTheItemsQuicklyAtFirstAndCutsToTheBoard)
{
    expectViewMovesTo(game, screen, 6, 1500, EasingCurve::k_easeOut, 120'000);
    expectViewMovesTo(game, screen, 1, 1500, EasingCurve::k_easeOut);
    // The first two items stand in one view, and so do the last two.
    pickDigit(0, true);
    pickDigit(1, true);
    expectViewMovesTo(game, screen, 3, 1000, EasingCurve::k_easeOut);
    pickDigit(2, true);
    pickDigit(3, true);
    const FView lastItem = screen.getCurrentView();
    ASSERT_TRUE(game.runUntil([&] { return !(screen.getCurrentView() == lastItem); }, 60'000));
    EXPECT_TRUE(screen.getCurrentView() == screen.getView(0));
}
