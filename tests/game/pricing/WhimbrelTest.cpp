#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/whimbrel/Game_WhimbrelScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game_harness/Aims.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "game_harness/PricedProducts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

/// Draws until the tile drawn is a digit, and returns it.
std::size_t drawDigit(WhimbrelBag& bag, FRandom& random)
{
    while (WhimbrelBag::isStrike(bag.draw(random))) {
    }
    return *bag.drawn();
}

std::size_t squareOf(const WhimbrelBag& bag, std::size_t tile)
{
    for (std::size_t square = 1; square < k_whimbrelSquares; ++square)
        if (bag.isOpen(square) && bag.digit(square) == bag.tileValue(tile))
            return square;
    throw std::logic_error("No open square takes that tile");
}

} // namespace

TEST(WhimbrelTest, TheFirstDigitIsShownAndTheOtherFourAreShuffledOntoTheTiles)
{
    struct Case {
        int price;
        std::array<int, k_whimbrelSquares> digits;
    };
    std::set<std::array<int, 4>> orders;
    for (const Case& test :
         {Case{12345, {1, 2, 3, 4, 5}}, Case{8750, {0, 8, 7, 5, 0}}, Case{123456, {2, 3, 4, 5, 6}}}) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            FRandom random(seed);
            const WhimbrelBag bag(test.price, random);
            std::array<int, 4> tiles{};
            for (std::size_t tile = 0; tile < tiles.size(); ++tile)
                tiles[tile] = bag.tileValue(tile);
            if (test.price == 12345)
                orders.insert(tiles);
            std::ranges::sort(tiles);
            std::array<int, 4> rest{};
            std::copy(test.digits.begin() + 1, test.digits.end(), rest.begin());
            std::ranges::sort(rest);
            EXPECT_EQ(tiles, rest) << test.price;
            for (std::size_t square = 0; square < k_whimbrelSquares; ++square) {
                EXPECT_EQ(bag.digit(square), test.digits[square]) << test.price;
                EXPECT_EQ(bag.isOpen(square), square != 0);
            }
            EXPECT_EQ(bag.tilesInPlay().size(), k_whimbrelTiles);
        }
    }
    EXPECT_GT(orders.size(), 4u);
}

TEST(WhimbrelTest, WithKDigitTilesLeftADrawIsTheStrikeOnceInKPlusOne)
{
    constexpr int k_draws = 40'000;
    FRandom random(7);
    for (int left = 4; left >= 1; --left) {
        int strikes = 0;
        for (int draw = 0; draw < k_draws; ++draw) {
            WhimbrelBag bag(12345, random);
            for (int placed = 0; placed < 4 - left; ++placed)
                ASSERT_TRUE(bag.place(squareOf(bag, drawDigit(bag, random))));
            strikes += WhimbrelBag::isStrike(bag.draw(random)) ? 1 : 0;
        }
        EXPECT_NEAR(static_cast<double>(strikes) / k_draws, 1.0 / (left + 1), 0.01) << left << " left";
    }
}

TEST(WhimbrelTest, AWrongSquareCostsNothingAndTheLastDigitFillsTheLastSquareByItself)
{
    FRandom random(3);
    WhimbrelBag bag(12345, random);
    const std::size_t tile = drawDigit(bag, random);
    const std::size_t right = squareOf(bag, tile);
    const int strikes = bag.strikes();
    // The first square shows its digit from the start and takes no tile.
    EXPECT_THROW(bag.place(0), std::logic_error);
    EXPECT_FALSE(bag.place(right == 1 ? 2 : 1));
    EXPECT_EQ(bag.strikes(), strikes);
    EXPECT_TRUE(bag.isInPlay(tile));
    EXPECT_EQ(bag.openSquares(), 4);
    EXPECT_TRUE(bag.place(right));
    EXPECT_FALSE(bag.isInPlay(tile));
    EXPECT_FALSE(bag.isOpen(right));

    while (bag.openSquares() > 1)
        bag.place(squareOf(bag, drawDigit(bag, random)));
    const std::size_t last = drawDigit(bag, random);
    ASSERT_TRUE(bag.fillsByItself());
    EXPECT_EQ(bag.placeLast(), static_cast<std::size_t>(bag.tileValue(last) - 1));
    EXPECT_TRUE(bag.isWon());
    EXPECT_THROW(bag.draw(random), std::logic_error);
}

TEST(WhimbrelTest, TheLastTileFillsTheOpenSquareEvenWhenAnEarlierSquareHoldsItsDigit)
{
    FRandom random(5);
    WhimbrelBag bag(12131, random);
    // The two, the three and the first one drawn go into squares 1, 3 and 2; square 4 waits for the other one.
    while (bag.openSquares() > 1) {
        const int digit = bag.tileValue(drawDigit(bag, random));
        if (digit != 1 || bag.isOpen(2)) {
            ASSERT_TRUE(bag.place(digit == 2 ? 1 : digit == 3 ? 3 : 2));
        }
    }
    drawDigit(bag, random);
    EXPECT_EQ(bag.placeLast(), 4u);
    EXPECT_TRUE(bag.isWon());
}

TEST(WhimbrelTest, AStrikeWithOneSquareLeftStillCountsAndTheThirdLoses)
{
    FRandom random(11);
    WhimbrelBag bag(98765, random);
    while (bag.openSquares() > 1)
        bag.place(squareOf(bag, drawDigit(bag, random)));
    const int before = bag.strikes();
    while (!bag.isLost()) {
        if (WhimbrelBag::isStrike(bag.draw(random))) {
            EXPECT_FALSE(bag.fillsByItself());
        }
    }
    EXPECT_EQ(bag.strikes(), k_whimbrelStrikes);
    EXPECT_LT(before, k_whimbrelStrikes);
    EXPECT_EQ(bag.openSquares(), 1);
}

TEST(WhimbrelTest, APrizeHasFiveDifferentDigits)
{
    const auto fits = [](std::initializer_list<float> prices) {
        return fitsScriptRule(k_scriptWhimbrel, k_linePrizes, productsAt(prices));
    };
    EXPECT_EQ(fits({12345}), true);
    EXPECT_EQ(fits({98765.4f}), true);
    EXPECT_EQ(fits({10234}), true);
    EXPECT_EQ(fits({12344}), false);
    EXPECT_EQ(fits({11111}), false);
    EXPECT_EQ(fits({9876}), false);
    EXPECT_EQ(fits({102345}), false);
    EXPECT_EQ(fits({12345, 67890}), false);
}

/// Plays the real screen, with whatever prize the show deals.
class WhimbrelPlayTest : public testing::Test {
protected:
    WhimbrelPlayTest() : WhimbrelPlayTest({.pictures = true}) {}
    struct AsTheBagFills {};
    /// Stops as the first tile sets off for the bag.
    explicit WhimbrelPlayTest(AsTheBagFills)
    {
        EXPECT_TRUE(game.runUntil([&] { return phase() == WhimbrelPhase::k_WHPhaseFillBag; }, 120'000));
    }
    explicit WhimbrelPlayTest(const GameRun::Options& options) : game(options)
    {
        EXPECT_TRUE(game.runUntil(
            [&] {
                if (firstStack.empty())
                    firstStack = tilesOnTray();
                const std::wstring_view typed = screen.dialogueBox()->typedText();
                if (!bagLineOut && typed == textOf(screen.m_bagLine.text) && !screen.dialogueBox()->isTyping())
                    bagLineOut = game.now();
                if (bagLineOut && !bagLineGone && typed != textOf(screen.m_bagLine.text))
                    bagLineGone = game.now();
                return drawEnabled();
            },
            120'000));
    }

    const WhimbrelBag& bag() const { return screen.m_bag; }
    WhimbrelPhase phase() const { return screen.m_phase; }
    bool drawEnabled() const { return phase() == WhimbrelPhase::k_WHPhaseAwaitDraw; }
    bool squaresEnabled() const { return phase() == WhimbrelPhase::k_WHPhaseChooseSquare; }
    std::size_t tile() const { return screen.m_currentTile; }
    const FWidget& tileImage(std::size_t index) const { return *screen.tile(index); }
    int elapsed() const { return screen.elapsedMs(); }
    std::wstring digitShown(std::size_t square) const
    {
        const FText& text = screen.m_squareDigits.at(square)->getText();
        return screen.m_squareFaces.at(square)->isVisible() && text ? std::wstring(*text) : std::wstring();
    }
    const ProductRef& prize() const { return screen.m_prizeProduct; }
    const FButton& bagButton() const { return screen.m_drawPrompt->button(); }
    const FButton& squareButton(std::size_t square) const { return screen.m_squareBlinkers.at(square)->button(); }
    const FWidget& squareSpot(std::size_t square) const { return *screen.m_squares.at(square); }
    const FWidget& bagSpot() const { return *screen.m_bagImage; }
    FPoint inSquare(std::size_t square) const { return screen.inSquare(square); }
    const FFrameAnimation& bagAnimation() const { return *screen.m_bagAnimation; }
    FPoint bagMouth() const { return screen.m_bagMouth->getPosition(); }
    /// The picture of the pointer now.
    std::vector<std::uint32_t> cursor() const
    {
        const std::optional<platform::CursorImage>& image = game.headlessWindow().state().cursor;
        return image ? image->pixels : std::vector<std::uint32_t>{};
    }
    /// Whether the pointer meets the button there, given in the coordinates of what it is aimed at.
    bool answers(const FWidget& aimedAt, FPoint aim, const FButton& button) const
    {
        const FWidget* met = game.widgetAt(aimedAt.mapToScreen(aim));
        return met && met->isWithin(button);
    }
    bool isOver() const { return screen.result().has_value(); }
    /// The tiles shown on the tray, from the one at the bottom of the stack to the one on top.
    std::vector<std::size_t> tilesOnTray() const
    {
        std::vector<std::size_t> stack;
        for (const FHandle<FWidget>& child : screen.m_strikeTile->getParent()->children())
            for (std::size_t tile = 0; tile < k_whimbrelTiles; ++tile)
                if (child == screen.tile(tile) && child->isVisible())
                    stack.push_back(tile);
        return stack;
    }
    /// Draws, and waits until a square is to be chosen, the bag is offered again, or the game is over or about to be.
    void draw(const std::function<void()>& eachFrame = {})
    {
        game.click(bagButton());
        ASSERT_FALSE(drawEnabled());
        ASSERT_TRUE(game.runUntil(
            [&] {
                if (eachFrame)
                    eachFrame();
                return squaresEnabled() || drawEnabled() || isOver() || marksShown() == k_whimbrelStrikes;
            },
            60'000));
    }
    std::size_t square(bool right) const
    {
        const int digit = bag().tileValue(tile());
        for (std::size_t square = 1; square < k_whimbrelSquares; ++square)
            if (bag().isOpen(square) && (bag().digit(square) == digit) == right)
                return square;
        throw std::logic_error("No such square");
    }
    void choose(std::size_t square)
    {
        game.click(squareButton(square));
        ASSERT_TRUE(game.runUntil([&] { return drawEnabled() || isOver(); }, 60'000));
    }
    /// The pixels of a square drawn in the coral of a missed price.
    std::ptrdiff_t coralIn(const Bitmap& picture, std::size_t square) const
    {
        const FWidget& face = *screen.m_squareFaces.at(square);
        const FRect rect = face.getRect();
        const FRect onScreen =
            FRect::between(face.mapToScreen(rect.topLeft()), face.mapToScreen({rect.right, rect.bottom}));
        return std::ranges::count_if(picture.cropped(onScreen).pixels,
                                     [](FColor c) { return c.r > 160 && c.g < 90 && c.b < 90; });
    }
    int marksShown() const
    {
        return static_cast<int>(
            std::ranges::count_if(screen.m_strikeMarks, [](const auto& mark) { return mark->isVisible(); }));
    }

    GameRun game;
    Game_WhimbrelScreen& screen = game.show<Game_WhimbrelScreen>(game.model().startMiniGame(k_screenWhimbrel));
    /// The tray as the tiles first came into view there, before the first filling of the bag.
    std::vector<std::size_t> firstStack;
    /// When the bag's line stood written out in full, and when the next line took the box.
    std::optional<std::int64_t> bagLineOut;
    std::optional<std::int64_t> bagLineGone;
};

class WhimbrelFillTest : public WhimbrelPlayTest {
protected:
    WhimbrelFillTest() : WhimbrelPlayTest(AsTheBagFills{}) {}
};

TEST_F(WhimbrelFillTest, TheTilesGoIntoTheBagInHalfASecondEachATenthOfASecondApart)
{
    std::optional<int> inBagAt;
    for (const std::size_t index : bag().tilesInPlay()) {
        const FWidget& tile = tileImage(index);
        const FPoint from = tile.getPosition();
        ASSERT_TRUE(game.runUntil([&] { return tile.getPosition() != from; }, 2000)) << index;
        if (inBagAt) {
            // The wait ends in the frame after its tenth of a second, and the tile is seen to move in the next.
            EXPECT_LE(elapsed() - *inBagAt, 100 + 2 * ApplicationDriver::k_frameMs) << index;
            EXPECT_GT(elapsed() - *inBagAt, 100 - ApplicationDriver::k_frameMs) << index;
        }
        expectMotion(game, tile, {from, bagMouth(), 500});
        EXPECT_FALSE(tile.isVisible()) << index;
        inBagAt = elapsed();
    }
    EXPECT_TRUE(inBagAt);
}

TEST_F(WhimbrelPlayTest, TheFullBagWaitsForTheDrawGoingThroughItsPicturesFourTimesASecond)
{
    const std::vector<int> frames = framesOver(game, bagAnimation(), 500);
    ASSERT_GT(frames.size(), 2u);
    EXPECT_EQ(frames.front(), 0);
    // Two passes over the pictures, each the same.
    const auto second = std::find(frames.begin() + 1, frames.end(), 0);
    ASSERT_NE(second, frames.end());
    const std::vector<int> pass(frames.begin(), second);
    EXPECT_EQ(std::vector<int>(second, frames.end()), pass);
    EXPECT_GT(pass.size(), 1u);
}

TEST_F(WhimbrelPlayTest, ARightTileFliesUnderItsSquareInASecondAndRisesIntoItInHalfOneBothEvenly)
{
    draw();
    while (!squaresEnabled()) {
        ASSERT_TRUE(game.runUntil([&] { return drawEnabled(); }, 60'000));
        draw();
    }
    const std::size_t right = square(true);
    const FWidget& drawn = tileImage(tile());
    const FPoint from = drawn.getPosition();
    const FPoint under = inSquare(right) + FPoint{0, 96};
    game.click(squareButton(right));
    // The second way begins in the frame in which the first ends, so the first is timed to where it turns.
    ASSERT_TRUE(game.runUntil([&] { return drawn.getPosition() != from; }, 20'000));
    const int movedAt = elapsed();
    game.advance(500 - ApplicationDriver::k_frameMs);
    const int distance = std::abs(under.x - from.x) + std::abs(under.y - from.y);
    EXPECT_NEAR(drawn.getLeft(), (from.x + under.x) / 2, distance / 8 + 1) << "halfway under the square";
    EXPECT_NEAR(drawn.getTop(), (from.y + under.y) / 2, distance / 8 + 1) << "halfway under the square";
    ASSERT_TRUE(game.runUntil([&] { return drawn.getPosition() == under; }, 2000)) << "it never stood under it";
    EXPECT_NEAR(elapsed() - movedAt, 1000 - ApplicationDriver::k_frameMs, ApplicationDriver::k_frameMs);
    game.frame();
    expectMotion(game, drawn, {under, inSquare(right), 500});
}

TEST_F(WhimbrelPlayTest, TheTilesWaitForTheBagStackedInTheOrderTheyGoInWithTheStrikeAtTheBottom)
{
    EXPECT_EQ(firstStack, (std::vector<std::size_t>{k_whimbrelStrikeTile, 3, 2, 1, 0}));
}

TEST_F(WhimbrelPlayTest, ThreeRightSquaresAndTheLastDigitByItselfWinThePrizeWithoutATick)
{
    EXPECT_EQ(digitShown(0), std::to_wstring(bag().digit(0)));
    const int ticksBefore = game.application().sound().ticksPlayed();
    int choices = 0;
    while (!isOver()) {
        if (drawEnabled()) {
            const bool last = bag().openSquares() == 1;
            const int drawnAt = elapsed();
            draw();
            // The result is filed as the camera reaches the board, while the host says that the prize is won.
            if (last && !WhimbrelBag::isStrike(tile())) {
                EXPECT_NEAR(elapsed() - drawnAt, 1000, 48);
                const std::wstring_view typed = screen.dialogueBox()->typedText();
                EXPECT_TRUE(textOf(screen.m_wonLine.text).starts_with(typed) && typed.size() < 8) << "just begun";
            }
        }
        if (squaresEnabled()) {
            ++choices;
            choose(square(true));
        }
        EXPECT_EQ(marksShown(), bag().strikes());
    }
    ASSERT_TRUE(screen.result()->won);
    EXPECT_FALSE(screen.isFinished()) << "not before the host has had his say";
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 20'000));
    game.advance(2000);
    EXPECT_EQ(game.application().sound().ticksPlayed(), ticksBefore);
    EXPECT_EQ(choices, 3);
    for (std::size_t square = 0; square < k_whimbrelSquares; ++square)
        EXPECT_EQ(digitShown(square), std::to_wstring(bag().digit(square)));
    EXPECT_EQ(screen.result()->grade, bag().strikes() == 0 ? Grade::k_win : Grade::k_neutral);
    EXPECT_EQ(screen.result()->figures, std::vector<int>{bag().strikes() == 0 ? 1 : 0});
    EXPECT_EQ(screen.result()->prizes, ProductList{prize()});
}

TEST_F(WhimbrelPlayTest, TheBagsLineOfTheFirstFillingIsNotSaidAtTheLaterOnes)
{
    const auto saysTheBagLine = [&] {
        const std::wstring_view typed = screen.dialogueBox()->typedText();
        return typed.size() >= 8 && textOf(screen.m_bagLine.text).starts_with(typed);
    };
    bool saidAgain = false;
    bool saying = saysTheBagLine();
    // Every other square is wrong, so that its tile goes back and the bag is filled again.
    bool right = false;
    while (!isOver()) {
        if (drawEnabled()) {
            game.click(bagButton());
        } else if (squaresEnabled()) {
            game.click(squareButton(square(right)));
            right = !right;
        }
        ASSERT_TRUE(game.runUntil(
            [&] {
                const bool now = saysTheBagLine();
                saidAgain |= now && !saying;
                saying = now;
                return drawEnabled() || squaresEnabled() || isOver();
            },
            60'000));
    }
    EXPECT_FALSE(saidAgain);
}

TEST_F(WhimbrelPlayTest, AWrongSquareCostsNoStrikeAndTheThirdStrikeLosesAfterItsMark)
{
    while (!isOver()) {
        if (drawEnabled()) {
            const int strikes = bag().strikes();
            std::wstring said;
            draw([&] {
                if (const std::wstring_view typed = screen.dialogueBox()->typedText(); !typed.empty())
                    said = typed;
            });
            EXPECT_EQ(bag().strikes(), strikes + (WhimbrelBag::isStrike(tile()) ? 1 : 0));
            // Each strike has its own line: the first, the second and the last.
            if (WhimbrelBag::isStrike(tile())) {
                EXPECT_FALSE(said.empty()) << strikes;
                EXPECT_TRUE(textOf(screen.m_strikeLines.at(static_cast<std::size_t>(strikes)).text).starts_with(said))
                    << strikes;
            }
        }
        if (squaresEnabled()) {
            const std::size_t drawn = tile();
            game.click(squareButton(square(false)));
            EXPECT_FALSE(squaresEnabled());
            EXPECT_TRUE(screen.m_wrongMark->isVisible());
            ASSERT_TRUE(game.runUntil([&] { return drawEnabled(); }, 60'000));
            EXPECT_TRUE(bag().isInPlay(drawn));
            EXPECT_EQ(bag().openSquares(), 4);
        }
        if (bag().isLost()) {
            ASSERT_EQ(marksShown(), k_whimbrelStrikes);
            // The price is not kept from the contestant: the digits not found are shown in coral, the given one not.
            const Bitmap board = game.takePicture();
            for (std::size_t square = 0; square < k_whimbrelSquares; ++square) {
                EXPECT_EQ(digitShown(square), std::to_wstring(bag().digit(square))) << square;
                EXPECT_EQ(coralIn(board, square) > 100, square > 0) << square;
            }
            const int markedAt = elapsed();
            ASSERT_TRUE(game.runUntil([&] { return isOver(); }, 10'000));
            EXPECT_NEAR(elapsed() - markedAt, 1500, 40);
        }
    }
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_EQ(screen.result()->figures, std::vector<int>{0});
    EXPECT_TRUE(screen.result()->prizes.empty());
}

TEST_F(WhimbrelPlayTest, TheBagAndTheSquaresTakeNoClickOutOfTurn)
{
    game.click(squareButton(1));
    EXPECT_FALSE(bag().drawn());
    EXPECT_TRUE(drawEnabled());
    while (!squaresEnabled())
        draw();
    const std::size_t drawn = tile();
    const int strikes = bag().strikes();
    game.click(bagButton());
    game.click(squareButton(0));
    game.advance(1000);
    EXPECT_TRUE(squaresEnabled());
    EXPECT_EQ(tile(), drawn);
    EXPECT_EQ(bag().strikes(), strikes);
    EXPECT_EQ(bag().openSquares(), 4);
}

/// From state to state as the game's table has it, whatever the draws: and in none but its own does the bag or a
/// square take a click.
TEST_F(WhimbrelPlayTest, TheGameGoesFromStateToStateInItsOrderAndTakesNoClickBetween)
{
    using enum WhimbrelPhase;
    using Move = std::pair<WhimbrelPhase, WhimbrelPhase>;
    const std::set<Move> allowed{
        {k_WHPhasePrimed, k_WHPhaseFillBag},
        {k_WHPhaseFillBag, k_WHPhaseAwaitDraw},
        {k_WHPhaseAwaitDraw, k_WHPhaseDrawing},
        {k_WHPhaseDrawing, k_WHPhaseShowTile},
        {k_WHPhaseShowTile, k_WHPhaseChooseSquare},
        {k_WHPhaseShowTile, k_WHPhaseFillBag},
        {k_WHPhaseShowTile, k_WHPhaseEnd},
        {k_WHPhaseChooseSquare, k_WHPhaseIdle},
        {k_WHPhaseIdle, k_WHPhaseFillBag},
        {k_WHPhaseChooseSquare, k_WHPhasePlaceDigit},
        {k_WHPhasePlaceDigit, k_WHPhaseSlideDigit},
        {k_WHPhaseSlideDigit, k_WHPhaseClearDigit},
        {k_WHPhaseClearDigit, k_WHPhaseFillBag},
        // With every tile left in the bag already, the filling is over at once.
        {k_WHPhaseClearDigit, k_WHPhaseAwaitDraw},
    };
    std::set<Move> seen{{k_WHPhasePrimed, k_WHPhaseFillBag}, {k_WHPhaseFillBag, k_WHPhaseAwaitDraw}};
    WhimbrelPhase was = phase();
    bool wrongTried = false;
    for (int frames = 0; !isOver() && frames < 20'000; ++frames) {
        if (drawEnabled()) {
            game.click(bagButton());
        } else if (squaresEnabled()) {
            // Once wrong, then right.
            game.click(squareButton(square(wrongTried)));
            wrongTried = true;
        } else if (std::set{k_WHPhaseDrawing, k_WHPhasePlaceDigit, k_WHPhaseSlideDigit}.contains(phase()) &&
                   bag().openSquares() > 0) {
            // States that last a second or more, and lead to neither of the two that take a click.
            const WhimbrelPhase before = phase();
            const std::optional<std::size_t> drawn = bag().drawn();
            const int openSquares = bag().openSquares();
            std::size_t open = 1;
            while (!bag().isOpen(open))
                ++open;
            game.click(bagButton());
            game.click(squareButton(open));
            EXPECT_EQ(bag().drawn(), drawn) << static_cast<int>(before);
            EXPECT_EQ(bag().openSquares(), openSquares) << static_cast<int>(before);
        }
        game.frame();
        if (phase() != was) {
            seen.emplace(was, phase());
            was = phase();
        }
    }
    ASSERT_TRUE(isOver());
    for (const auto& [from, to] : seen)
        EXPECT_TRUE(allowed.contains({from, to})) << static_cast<int>(from) << " to " << static_cast<int>(to);
    for (const Move& move :
         {Move{k_WHPhaseChooseSquare, k_WHPhaseIdle}, Move{k_WHPhaseIdle, k_WHPhaseFillBag},
          Move{k_WHPhasePlaceDigit, k_WHPhaseSlideDigit}, Move{k_WHPhaseSlideDigit, k_WHPhaseClearDigit}})
        EXPECT_TRUE(seen.contains(move)) << static_cast<int>(move.first) << " to " << static_cast<int>(move.second);
}

TEST_F(WhimbrelPlayTest, TheBagAndEveryOpenSquareAnswerWhereverTheyAreSeen)
{
    constexpr int k_inset = 6; // the bag and the squares have round corners
    for (const FPoint aim : aimsAt(bagSpot().getRect(), k_inset))
        EXPECT_TRUE(answers(bagSpot(), aim, bagButton())) << "bag at " << aim.x << ", " << aim.y;
    // Near the bag's top right corner.
    game.click(bagSpot().mapToScreen(aimsAt(bagSpot().getRect(), k_inset)[6]));
    ASSERT_FALSE(drawEnabled());
    ASSERT_TRUE(game.runUntil([&] { return squaresEnabled() || drawEnabled(); }, 60'000));
    while (!squaresEnabled())
        draw();
    for (std::size_t square = 0; square < k_whimbrelSquares; ++square) {
        for (const FPoint aim : aimsAt(squareSpot(square).getRect(), k_inset)) {
            // The first square, given from the start, may meet its own button, which is off and shows nothing.
            for (std::size_t other = 0; other < k_whimbrelSquares; ++other) {
                if (other != square || square > 0) {
                    EXPECT_EQ(answers(squareSpot(square), aim, squareButton(other)), other == square)
                        << "square " << square << " at " << aim.x << ", " << aim.y << ", button " << other;
                }
            }
        }
    }
    // On the bottom edge of the square that the tile belongs in.
    const std::size_t right = square(true);
    game.click(squareSpot(right).mapToScreen(aimsAt(squareSpot(right).getRect(), k_inset)[3]));
    EXPECT_FALSE(squaresEnabled());
    EXPECT_FALSE(bag().isOpen(right));
}

TEST_F(WhimbrelPlayTest, TheHandShowsOnlyOverWhatAClickWouldTake)
{
    const auto handOver = [&](const FWidget& spot) {
        game.movePointer({2, 2});
        const std::vector<std::uint32_t> normal = cursor();
        game.movePointer(spot.mapToScreen(spot.getCenter()));
        return cursor() != normal;
    };
    EXPECT_TRUE(handOver(bagSpot()));
    EXPECT_FALSE(handOver(squareSpot(1))) << "before a tile is drawn";
    while (!squaresEnabled())
        draw();
    EXPECT_FALSE(handOver(bagSpot())) << "while the tile waits for its square";
    EXPECT_FALSE(handOver(squareSpot(0))) << "the square given from the start";
    for (std::size_t square = 1; square < k_whimbrelSquares; ++square)
        EXPECT_TRUE(handOver(squareSpot(square))) << square;
    // The hand goes as soon as the squares are closed, under a pointer that has not moved.
    game.movePointer({2, 2});
    const std::vector<std::uint32_t> normal = cursor();
    const std::size_t right = square(true);
    game.click(squareSpot(right).mapToScreen(squareSpot(right).getCenter()));
    game.frame();
    EXPECT_EQ(cursor(), normal);
}
class WhimbrelLanguageTest : public WhimbrelPlayTest, public testing::WithParamInterface<Language> {
protected:
    WhimbrelLanguageTest() : WhimbrelPlayTest({.language = GetParam()}) {}
};

/// The bag's line is said while the tiles fly in, and the line that offers the draw follows as soon as they are: it is
/// written out in full, and then stands at least as long as any finished line does.
TEST_P(WhimbrelLanguageTest, TheBagsLineIsHeardOutWhileTheTilesGoIn)
{
    ASSERT_TRUE(bagLineOut) << "cut off while written";
    ASSERT_TRUE(bagLineGone);
    EXPECT_GE(*bagLineGone - *bagLineOut, LineOptions().closeDelayMs);
}

TEST_P(WhimbrelLanguageTest, TheHintsLeaveTheBagTheSquaresTheDrawnTileAndThePrizeInSight)
{
    const FWidget& prizeSpot = *screen.m_prize;
    ASSERT_EQ(screen.popups().size(), 1U);
    EXPECT_TRUE(hintsStandClear(screen, {&bagButton()}));
    EXPECT_TRUE(hintsLeaveWhole(screen, {&prizeSpot}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
    // Each time a square is to be chosen, the bubble leaves every square whole, open or found, and the tile drawn.
    int offers = 0;
    while (!isOver() && offers < 3) {
        ASSERT_TRUE(game.runUntil([&] { return drawEnabled() || isOver(); }, 60'000));
        if (isOver())
            break;
        draw();
        if (!squaresEnabled())
            continue;
        ++offers;
        ASSERT_EQ(screen.popups().size(), 1U) << offers;
        std::vector<const FWidget*> whole{&prizeSpot, screen.m_tiles.at(tile()).get()};
        std::vector<const FWidget*> open;
        for (std::size_t at = 0; at < k_whimbrelSquares; ++at) {
            whole.push_back(&squareSpot(at));
            if (bag().isOpen(at))
                open.push_back(&squareButton(at));
        }
        EXPECT_TRUE(hintsStandClear(screen, open)) << offers;
        EXPECT_TRUE(hintsLeaveWhole(screen, whole)) << offers;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << offers;
        choose(square(true));
    }
    EXPECT_GE(offers, 2);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WhimbrelLanguageTest, testing::Values(Language::k_english, Language::k_french));

/// A play that puts every digit in its square, with the strikes that the show's seed brings.
class WhimbrelStrikesTest : public WhimbrelPlayTest, public testing::WithParamInterface<std::pair<std::uint32_t, int>> {
protected:
    WhimbrelStrikesTest() : WhimbrelPlayTest({.seed = GetParam().first}) {}
};

TEST_P(WhimbrelStrikesTest, AWinWithoutAStrikeIsTheBestResultAndOneWithAStrikeOrTwoTheMiddle)
{
    for (int turn = 0; !isOver(); ++turn) {
        ASSERT_LT(turn, 40);
        if (drawEnabled())
            draw();
        if (squaresEnabled())
            choose(square(true));
    }
    const int strikes = GetParam().second;
    EXPECT_EQ(bag().strikes(), strikes);
    ASSERT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, strikes == 0 ? Grade::k_win : Grade::k_neutral);
    EXPECT_EQ(screen.result()->figures, std::vector<int>{strikes == 0 ? 1 : 0});
}

INSTANTIATE_TEST_SUITE_P(Seeds, WhimbrelStrikesTest,
                         testing::Values(std::pair{1U, 0}, std::pair{3U, 1}, std::pair{5U, 2}));

TEST_F(WhimbrelPlayTest, ADrawnTileComesOutOfTheBagsMouthToTheTrayInASecondAndAHalf)
{
    const FPoint mouth = screen.m_bagMouth->getPosition();
    game.click(bagButton());
    const FWidget& drawn = tileImage(tile());
    ASSERT_TRUE(drawn.isVisible());
    ASSERT_TRUE(game.runUntil([&] { return drawn.getPosition() != mouth; }, 1000));
    expectMotion(game, drawn, {mouth, screen.m_drawSpot->getPosition(), 1500});
}
