#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/redstart/Game_RedstartScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "game_harness/PricedProducts.h"
#include "game_harness/Views.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

RedstartBoard boardWith(std::size_t hiddenRow, std::initializer_list<std::size_t> marks)
{
    RedstartBoard board(hiddenRow);
    for (const std::size_t cell : marks)
        board.mark(cell);
    return board;
}

} // namespace

TEST(RedstartTest, OnlyALineThroughTheHiddenMarkWins)
{
    struct Case {
        std::size_t hiddenRow;
        std::initializer_list<std::size_t> marks;
        bool wins;
    };
    const Case cases[] = {
        {1, {0, 8}, true},
        {1, {2, 6}, true},
        {1, {3, 5}, true},
        {1, {0, 6}, false},
        {1, {0, 3, 6}, false}, // a column of the contestant's own is no line through the hidden mark
        {1, {2, 5, 8}, false},
        {1, {0, 2, 5}, false},
        {0, {0, 2}, true},
        {0, {0, 5, 8}, false},
        {2, {6, 8}, true},
        {2, {0, 8}, false},
        {2, {3, 5}, false},
        {0, {0}, false},
        // Two marks of an outer column beside a hidden mark in the row under them are no line either.
        {2, {0, 3}, false},
        {2, {2, 5}, false},
        {0, {3, 6}, false},
        {0, {5, 8}, false},
    };
    for (const Case& test : cases) {
        const RedstartBoard board = boardWith(test.hiddenRow, test.marks);
        EXPECT_EQ(board.isWinningBoard(), test.wins) << "row " << test.hiddenRow << ", first mark "
                                                     << *test.marks.begin() << ", " << test.marks.size() << " marks";
        EXPECT_EQ(board.marksPlaced(), static_cast<int>(test.marks.size()));
    }
}

TEST(RedstartTest, MarksGoOnlyOnEmptyCellsOfTheOuterColumns)
{
    RedstartBoard board(2);
    EXPECT_TRUE(board.isMarked(7));
    for (const std::size_t middle : {1, 4, 7})
        EXPECT_FALSE(board.canMark(middle)) << middle;
    board.mark(6);
    EXPECT_FALSE(board.canMark(6));
    EXPECT_THROW(board.mark(6), std::invalid_argument);
    EXPECT_THROW(board.mark(4), std::invalid_argument);
    EXPECT_THROW(board.mark(9), std::invalid_argument);
    EXPECT_EQ(board.marksPlaced(), 1);
    EXPECT_THROW(RedstartBoard(3), std::invalid_argument);

    FRandom random(5);
    std::set<std::size_t> rows;
    for (int deal = 0; deal < 60; ++deal)
        rows.insert(RedstartBoard::deal(random).hiddenRow());
    EXPECT_THAT(rows, ElementsAre(0, 1, 2));
}

TEST(RedstartTest, APlayTakesTwoItemsFromTenToThreeHundredDollars)
{
    EXPECT_EQ(fitsScriptRule(k_scriptRedstart, k_lineItems, productsAt({10, 300})), true);
    EXPECT_EQ(fitsScriptRule(k_scriptRedstart, k_lineItems, productsAt({9.99f, 120})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptRedstart, k_lineItems, productsAt({45, 300.01f})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptRedstart, k_lineItems, productsAt({45})), false);
}

/// Plays the real screen with a hidden mark that the test chooses, clicking the cells and tags that it is told.
class RedstartPlayTest : public testing::Test {
protected:
    /// A new play, with the hidden mark in that row.
    void start(std::size_t hiddenRow)
    {
        screen = nullptr;
        game.reset();
        game = std::make_unique<GameRun>(options);
        screen = &game->show<Game_RedstartScreen>(game->model().startMiniGame(k_screenRedstart));
        game->run([&] { screen->m_board = RedstartBoard(hiddenRow); });
        paid = 0;
    }

    void mark(std::size_t cell)
    {
        ASSERT_TRUE(game->runUntil([&] { return screen->m_waiting == Game_RedstartScreen::Waiting::k_mark; }, 120'000));
        game->click(screen->m_cellGlows[cell]->button());
        ASSERT_TRUE(screen->m_board.isMarked(cell));
        EXPECT_TRUE(screen->m_marks[cell]->isVisible());
    }

    void answer(bool right)
    {
        ASSERT_TRUE(
            game->runUntil([&] { return screen->m_waiting == Game_RedstartScreen::Waiting::k_price; }, 120'000));
        const std::size_t item = screen->m_productIndex;
        const PricePair& pair = screen->m_pairs[item];
        EXPECT_NE(pair.realPrice(), pair.falsePrice());
        EXPECT_EQ(pair.realPrice(), static_cast<int>(screen->m_items[item]->price));
        // The other item's tags are not in play.
        game->run([&] { screen->choosePrice(2 * (1 - item) + pair.realSide); });
        ASSERT_EQ(screen->m_waiting, Game_RedstartScreen::Waiting::k_price);
        if (right)
            paid += pair.realPrice();
        game->click(screen->m_tagGlows[screen->tagOf(right ? pair.realSide : 1 - pair.realSide)]->button());
        EXPECT_EQ(screen->m_waiting, Game_RedstartScreen::Waiting::k_nothing);
    }

    const GameResult& result() { return resultOf(*game, *screen); }
    /// The result is filed as the host begins the verdict, and the game ends once it has been said.
    void expectVerdict(const SpokenLine Game_RedstartScreen::*line)
    {
        result();
        EXPECT_TRUE(textOfLine(line).starts_with(boxText()) && boxText().size() < textOfLine(line).size());
        EXPECT_FALSE(screen->isFinished());
        ASSERT_TRUE(game->runUntil([&] { return screen->isFinished(); }, 20'000));
        EXPECT_EQ(boxText(), textOfLine(line));
    }

    const RedstartBoard& board() const { return screen->m_board; }
    FButton& cellButton(std::size_t cell) const { return screen->m_cellGlows.at(cell)->button(); }
    bool hasCellButton(std::size_t cell) const { return screen->m_cellGlows.at(cell) != nullptr; }
    const FWidget& cellSpot(std::size_t cell) const { return *screen->m_cellSpots.at(cell); }
    FButton& tagButton(std::size_t tag) const { return screen->m_tagGlows.at(tag)->button(); }
    const FWidget& tagSpot(std::size_t tag) const { return *screen->m_tagSpots.at(tag); }
    std::size_t tagCount() const { return screen->m_tagGlows.size(); }
    std::size_t itemInPlay() const { return screen->m_productIndex; }
    /// The tag of the real price of the item in play.
    std::size_t realTag() const { return screen->tagOf(screen->m_pairs[screen->m_productIndex].realSide); }
    void awaitMark() const
    {
        ASSERT_TRUE(game->runUntil([&] { return screen->m_waiting == Game_RedstartScreen::Waiting::k_mark; }, 120'000));
    }
    void awaitPrice() const
    {
        ASSERT_TRUE(
            game->runUntil([&] { return screen->m_waiting == Game_RedstartScreen::Waiting::k_price; }, 120'000));
    }
    bool isWaiting() const { return screen->m_waiting != Game_RedstartScreen::Waiting::k_nothing; }
    ProductRef prize() const { return screen->m_prizeProduct; }
    std::wstring_view textOfLine(const SpokenLine Game_RedstartScreen::*line) const
    {
        return textOf((screen->*line).text);
    }
    std::wstring_view boxText() const { return screen->dialogueBox()->typedText(); }
    bool isHiddenMarkShown() const { return screen->m_marks[screen->m_board.hiddenCell()]->isVisible(); }

    GameRun::Options options;
    std::unique_ptr<GameRun> game;
    Game_RedstartScreen* screen = nullptr;
    int paid = 0;
};

TEST_F(RedstartPlayTest, WithTheHiddenMarkInTheMiddleRowCornersAcrossWinAndCornersDownDoNot)
{
    for (const auto& [second, won] : {std::pair{8U, true}, std::pair{6U, false}}) {
        start(1);
        mark(0);
        answer(true);
        mark(second);
        answer(false);
        const GameResult& filed = result();
        EXPECT_EQ(filed.won, won) << second;
        EXPECT_EQ(filed.grade, won ? Grade::k_neutral : Grade::k_loss) << second;
        if (won)
            EXPECT_THAT(filed.prizes, ElementsAre(prize()));
        else
            EXPECT_THAT(filed.prizes, IsEmpty());
        EXPECT_TRUE(isHiddenMarkShown()) << second;
        expectVerdict(won ? &Game_RedstartScreen::m_winLine : &Game_RedstartScreen::m_noLineLine);
        // The first item is paid at once, in whole dollars, and only once.
        EXPECT_EQ(screen->paidAtOnce(), paid) << second;
        EXPECT_THAT(filed.cash, IsEmpty());
    }
}

TEST_F(RedstartPlayTest, TheVerdictComesTwoThirdsOfASecondAfterTheShuttersHaveLifted)
{
    start(1);
    mark(0);
    answer(true);
    mark(8);
    answer(false);
    const FWidget& shutter = *screen->m_shutters.front();
    ASSERT_TRUE(game->runUntil([&] { return shutter.getAlpha() == 0; }, 60'000)) << "the shutters never lifted";
    const std::int64_t liftedAt = game->now();
    ASSERT_TRUE(game->runUntil([&] { return screen->result().has_value(); }, 10'000));
    EXPECT_NEAR(game->now() - liftedAt, 650, 2 * ApplicationDriver::k_frameMs);
}

TEST_F(RedstartPlayTest, AWinTicksEightTimesAndALossNever)
{
    for (const auto& [second, won] : {std::pair{8U, true}, std::pair{6U, false}}) {
        start(1);
        mark(0);
        answer(true);
        mark(second);
        const Cues cues = watchCues(
            *game, *screen, [&] { return screen->result().has_value(); }, [&] { answer(false); });
        EXPECT_EQ(cues.ticks(), won ? 8 : 0) << second;
        EXPECT_TRUE(cues.ticksEvery(200)) << second;
        EXPECT_TRUE(cues.showed(won ? k_moodWinBig : k_moodLoseBig)) << second;
    }
}

TEST_F(RedstartPlayTest, TwoRightAnswersGiveThreeMarksAndPayBothItems)
{
    start(2);
    mark(6);
    answer(true);
    // A marked cell takes no second mark, and the middle column has no button at all.
    game->click(cellButton(6));
    EXPECT_EQ(board().marksPlaced(), 1);
    EXPECT_FALSE(hasCellButton(7));
    mark(0);
    answer(true);
    mark(8);
    EXPECT_TRUE(result().won);
    EXPECT_EQ(board().marksPlaced(), 3);
    EXPECT_EQ(screen->paidAtOnce(), paid);
}

TEST_F(RedstartPlayTest, TwoWrongAnswersGoStraightToTheVerdictWithoutTheReveal)
{
    start(0);
    mark(3);
    answer(false);
    answer(false);
    const GameResult& filed = result();
    EXPECT_FALSE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_loss);
    EXPECT_FALSE(isHiddenMarkShown());
    expectVerdict(&Game_RedstartScreen::m_fewMarksLine);
    EXPECT_EQ(screen->paidAtOnce(), 0);
}

TEST_F(RedstartPlayTest, EverySquareAndTagAnswersWhereverItIsSeen)
{
    constexpr int k_inset = 4; // the hollows and the tags have round corners
    const auto answerer = [&](const FWidget& spot, FPoint aim) -> std::optional<std::size_t> {
        const FWidget* met = game->widgetAt(spot.mapToScreen(aim));
        for (std::size_t cell = 0; cell < k_redstartCells; ++cell)
            if (met && hasCellButton(cell) && met->isWithin(cellButton(cell)))
                return cell;
        for (std::size_t tag = 0; tag < tagCount(); ++tag)
            if (met && met->isWithin(tagButton(tag)))
                return 100 + tag;
        return std::nullopt;
    };
    const auto expectTheBoardAnswers = [&](std::string_view state) {
        for (std::size_t cell = 0; cell < k_redstartCells; ++cell) {
            const FWidget& spot = cellSpot(cell);
            const std::optional<std::size_t> expected =
                hasCellButton(cell) ? std::optional(cell) : std::optional<std::size_t>();
            for (const FPoint aim : aimsAt(spot.getRect(), k_inset))
                EXPECT_EQ(answerer(spot, aim), expected)
                    << state << ", cell " << cell << " at " << aim.x << ", " << aim.y;
        }
    };
    const auto expectTheTagsAnswer = [&](std::size_t item) {
        for (std::size_t side = 0; side < 2; ++side) {
            const FWidget& spot = tagSpot(2 * item + side);
            for (const FPoint aim : aimsAt(spot.getRect(), k_inset))
                EXPECT_EQ(answerer(spot, aim), 100 + 2 * item + side)
                    << "item " << item << ", tag " << side << " at " << aim.x << ", " << aim.y;
        }
    };

    start(1);
    awaitMark();
    expectTheBoardAnswers("first mark");
    // Near the far corner of the bottom right square.
    const FWidget& corner = cellSpot(8);
    game->click(corner.mapToScreen(aimsAt(corner.getRect(), k_inset)[7]));
    EXPECT_TRUE(board().isMarked(8));

    for (std::size_t item = 0; item < k_redstartItems; ++item) {
        awaitPrice();
        expectTheTagsAnswer(item);
        // On the edge of the tag of the real price.
        const FWidget& tag = tagSpot(realTag());
        game->click(tag.mapToScreen(aimsAt(tag.getRect(), k_inset)[item == 0 ? 2 : 4]));
        EXPECT_FALSE(isWaiting()) << item;
        if (item == 0) {
            awaitMark();
            expectTheBoardAnswers("second mark");
            const FWidget& left = cellSpot(0);
            game->click(left.mapToScreen(aimsAt(left.getRect(), k_inset)[5]));
            EXPECT_TRUE(board().isMarked(0));
        }
    }
}
TEST_F(RedstartPlayTest, EveryViewShowsTheNameBoardWholeOrLeavesItOut)
{
    start(1);
    EXPECT_TRUE(wholeOrOutInEveryView(*game, *screen, *screen->m_nameBoard));
}

class RedstartLanguageTest : public RedstartPlayTest, public testing::WithParamInterface<Language> {
protected:
    RedstartLanguageTest() { options.language = GetParam(); }

    /// The cells' hint covers no cell, and the tags' hint neither tag of the item in play, nor its product; no hint
    /// covers the true price of an item already answered.
    void expectHintsClear(bool ofCells, std::size_t answered)
    {
        ASSERT_EQ(screen->popups().size(), 1U);
        std::vector<const FWidget*> controls;
        std::vector<const FWidget*> whole;
        for (std::size_t item = 0; item < answered; ++item)
            whole.push_back(screen->m_truePrices[item].get());
        if (ofCells) {
            for (std::size_t cell = 0; cell < 9; ++cell) {
                if (hasCellButton(cell))
                    controls.push_back(&cellButton(cell));
                whole.push_back(&cellSpot(cell));
            }
        } else {
            const std::size_t item = itemInPlay();
            whole.push_back(screen->m_productSlots[item].get());
            for (const std::size_t tag : {2 * item, 2 * item + 1}) {
                controls.push_back(&tagButton(tag));
                whole.push_back(&tagSpot(tag));
            }
        }
        EXPECT_TRUE(hintsStandClear(*screen, controls));
        EXPECT_TRUE(hintsLeaveWhole(*screen, whole));
        EXPECT_TRUE(hintsLeaveTheContestant(*screen));
    }
};

TEST_P(RedstartLanguageTest, EachHintLeavesTheCellsOrTheTagsItIsAboutAndThePricesFoundInSight)
{
    start(1);
    awaitMark();
    expectHintsClear(true, 0);
    mark(0);
    awaitPrice();
    expectHintsClear(false, 0);
    answer(true);
    awaitMark();
    expectHintsClear(true, 1);
    mark(8);
    awaitPrice();
    expectHintsClear(false, 1);
    answer(true);
    awaitMark();
    expectHintsClear(true, 2);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, RedstartLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST_F(RedstartPlayTest, ThePlateShutterGoesInFourTenthsTheStampHalfASecondLaterAndTheMiddleShuttersLiftEasedOut)
{
    start(2);
    mark(6);
    awaitPrice();
    const FImage& shutter = *screen->m_plateShutters[0];
    const FImage& stamp = *screen->m_stamps[realTag()];
    answer(true);
    expectMovesTo(*game, shutter, shutter.getPosition() + FPoint{0, shutter.getHeight()}, 400, 0);
    // The stamp comes half a second after the shutter has gone, to its own sound.
    game->advance(400);
    EXPECT_FALSE(stamp.isVisible());
    ASSERT_TRUE(game->runUntil([&] { return stamp.isVisible(); }, 200));
    EXPECT_EQ(game->application().sound().lastEffect(), screen->m_stampSound);
    EXPECT_EQ(stamp.getImage(), screen->m_rightStamp);

    mark(0);
    answer(true);
    mark(8);
    const FImage& middle = *screen->m_shutters[0];
    expectMovesTo(*game, middle, middle.getPosition() - FPoint{0, middle.getHeight() / 2}, 700, 0,
                  EasingCurve::k_easeOut);
}
