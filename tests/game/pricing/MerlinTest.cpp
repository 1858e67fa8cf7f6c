#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/merlin/Game_MerlinScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"
#include "game_harness/PriceCalls.h"
#include "game_harness/PricedProducts.h"
#include "support/Printers.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

using testing::IsEmpty;

TEST(Merlin, AFalsePriceIsTenToFiftyPercentOffAndStaysWithinTenToOneHundredAndEleven)
{
    struct Case {
        int price;
        int lowest;
        int highest;
    };
    // At the ends, the bounds leave only one side: $10 can only be called lower, $111 only higher.
    const Case cases[] = {{10, 11, 15}, {111, 56, 99}, {25, 13, 37}, {50, 25, 75}, {80, 40, 111}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            FRandom random(seed);
            const int falsePrice = merlinFalsePrice(c.price, random);
            EXPECT_TRUE(isFairFalsePrice(falsePrice, c.price, k_merlinPriceBounds)) << c.price << " " << falsePrice;
            EXPECT_GE(falsePrice, c.lowest) << c.price;
            EXPECT_LE(falsePrice, c.highest) << c.price;
            seen.insert(falsePrice);
        }
        EXPECT_GT(seen.size(), 1U) << c.price;
    }
}

TEST(Merlin, TheCallIsJudgedOnWholeDollars)
{
    EXPECT_TRUE(isRightCall(PriceCall::k_higher, 25, 22));
    EXPECT_FALSE(isRightCall(PriceCall::k_lower, 25, 22));
    EXPECT_TRUE(isRightCall(PriceCall::k_lower, 25, 30));
    EXPECT_FALSE(isRightCall(PriceCall::k_higher, 25, 30));
}

TEST(Merlin, ItsLineHoldsFourItemsThatRoundToTenToOneHundredAndEleven)
{
    // Vectors, not initializer lists: a pair would keep a list whose numbers are gone after this line.
    const std::pair<std::vector<float>, bool> cases[] = {
        {{9.50f, 24.50f, 60, 111.49f}, true},
        {{9.49f, 24.50f, 60, 100}, false},
        {{12, 24.50f, 60, 111.50f}, false},
        {{12, 24.50f, 60}, false},
    };
    for (const auto& [prices, fits] : cases)
        EXPECT_EQ(fitsScriptRule(k_scriptMerlin, k_lineItems, productsAt(prices)), fits)
            << testing::PrintToString(prices);
}

TEST(Merlin, TheFiftyTicketsTotal49000WithOneSecondChanceAmongEachRunOfTen)
{
    const std::map<int, int> counts{{10000, 2}, {5000, 3}, {1000, 5}, {500, 10}, {250, 10}, {100, 10}, {50, 10}};
    std::set<std::vector<int>> layouts;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        FRandom random(seed);
        const MerlinBoard board = dealMerlinBoard(random);
        int total = 0;
        std::map<int, int> dealt;
        std::map<int, int> marked;
        std::vector<int> values;
        for (const BoardHole& ticket : board) {
            total += ticket.value;
            ++dealt[ticket.value];
            marked[ticket.value] += ticket.secondChance ? 1 : 0;
            values.push_back(ticket.value);
        }
        EXPECT_EQ(total, 49000);
        EXPECT_EQ(dealt, counts);
        EXPECT_EQ(marked,
                  (std::map<int, int>{{50, 1}, {100, 1}, {250, 1}, {500, 1}, {1000, 0}, {5000, 0}, {10000, 0}}));
        layouts.insert(values);
    }
    EXPECT_EQ(layouts.size(), 30U);
}

TEST(Merlin, APointOnABorderOfTwoCellsHitsTheLowerNumbered)
{
    const FSize cell{34, 30};
    const std::pair<FPoint, std::optional<std::size_t>> cases[] = {
        {{0, 0}, 0},
        {{34, 0}, 0},
        {{35, 0}, 1},
        {{34, 30}, 0},
        {{35, 31}, 11},
        {{340, 150}, 49},
        {{339, 149}, 49},
        {{0, 31}, 10},
        {{341, 10}, std::nullopt},
        {{-1, 10}, std::nullopt},
        {{10, 151}, std::nullopt},
    };
    for (const auto& [point, hole] : cases)
        EXPECT_EQ(merlinHoleAt(point, cell), hole) << point.x << "," << point.y;
}

TEST(Merlin, ASecondChanceCostsNoChipAndTheNextTicketAddsToIt)
{
    MerlinPunches punches(1);
    EXPECT_EQ(punches.punch({50, true}).next, MerlinPunches::Next::k_secondChance);
    EXPECT_EQ(punches.chips(), 1);
    EXPECT_TRUE(punches.isAdding());
    const MerlinPunches::Punch last = punches.punch({10000, false});
    EXPECT_EQ(last.next, MerlinPunches::Next::k_lastTicket);
    EXPECT_FALSE(last.letDown);
    EXPECT_EQ(punches.total(), 10050);
    EXPECT_EQ(punches.secondChances(), 1);
    EXPECT_EQ(punches.chips(), 0);
}

TEST(Merlin, TryingAgainDropsTheTicketAndALesserOneIsALetDown)
{
    MerlinPunches punches(3);
    EXPECT_EQ(punches.punch({250, true}).next, MerlinPunches::Next::k_secondChance);
    EXPECT_EQ(punches.punch({5000, false}).next, MerlinPunches::Next::k_choice);
    EXPECT_EQ(punches.total(), 5250);
    punches.tryAgain();
    EXPECT_EQ(punches.secondChances(), 0);
    const MerlinPunches::Punch lesser = punches.punch({100, false});
    EXPECT_TRUE(lesser.letDown);
    EXPECT_EQ(lesser.next, MerlinPunches::Next::k_choice);
    EXPECT_EQ(punches.total(), 100);
    punches.tryAgain();
    // A second $50 is no better than the first; a second $100 after a better best is no worse than that best.
    MerlinPunches fifties(2);
    EXPECT_FALSE(fifties.punch({50, false}).letDown);
    fifties.tryAgain();
    EXPECT_TRUE(fifties.punch({50, false}).letDown);
    // Any other ticket that matches the best is cheered again.
    MerlinPunches evens(2);
    EXPECT_FALSE(evens.punch({500, false}).letDown);
    evens.tryAgain();
    EXPECT_FALSE(evens.punch({500, false}).letDown);
    EXPECT_EQ(punches.punch({1000, false}).next, MerlinPunches::Next::k_lastTicket);
    EXPECT_EQ(punches.total(), 1000);
}

TEST(Merlin, TheTotalGradesTheGame)
{
    const std::tuple<int, bool, Grade, bool> cases[] = {
        {0, false, Grade::k_loss, false}, {50, true, Grade::k_neutral, false}, {4999, true, Grade::k_neutral, false},
        {5000, true, Grade::k_win, true}, {10050, true, Grade::k_win, true},
    };
    for (const auto& [total, won, grade, big] : cases) {
        const MerlinOutcome outcome = merlinOutcome(total);
        EXPECT_EQ(outcome.won, won) << total;
        EXPECT_EQ(outcome.grade, grade) << total;
        EXPECT_EQ(outcome.bigWin, big) << total;
    }
}

/// Plays the real screen: calls each item as told, and punches the holes asked for with the mouse.
class MerlinPlayTest : public testing::Test {
protected:
    explicit MerlinPlayTest(const GameRun::Options& options = {}) : game(options) {}

    Game_MerlinScreen& screen() const { return m_screen; }

    void call(bool right)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen().m_answering; }, 120'000));
        const std::size_t item = screen().m_productIndex;
        if (right)
            paid += static_cast<int>(screen().m_items[item]->price);
        clickPriceCall(game, screen().m_prices[item], screen().m_falsePrices[item], *screen().m_higherButton,
                       *screen().m_lowerButton, right);
        // The board tells which way the price lay, whatever was called.
        const bool higher = screen().m_prices[item] > screen().m_falsePrices[item];
        EXPECT_EQ(textOf(screen().m_answerLabels[item]->getText()),
                  textOf(higher ? screen().m_higherText : screen().m_lowerText));
    }

    void waitForPunch()
    {
        ASSERT_TRUE(game.runUntil([&] { return isWaitingForPunch(); }, 120'000));
    }
    bool isWaitingForPunch() const
    {
        return screen().m_boardState == Game_MerlinScreen::Board::k_waiting && !screen().isWaiting();
    }
    FPoint onScreen(FPoint inBoard) const { return screen().m_gridArea->mapToScreen(inBoard); }
    FPoint centreOf(std::size_t hole) const { return onScreen(screen().cellOf(hole).center()); }
    /// The hole that a press at a point of the screen punches.
    std::optional<std::size_t> holeAt(FPoint point) const { return screen().holeAt(point); }
    /// Where the paper hole is drawn: ten to a row, five rows, evenly over the grid.
    FPoint paperHoleOf(std::size_t hole) const
    {
        const FRect grid = screen().m_gridArea->getRect();
        const auto column = static_cast<int>(hole % 10);
        const auto row = static_cast<int>(hole / 10);
        return {grid.left + (2 * column + 1) * grid.width() / 20, grid.top + (2 * row + 1) * grid.height() / 10};
    }

    /// Each hole, at its middle and just inside its rim on all four sides, is reached, framed by the highlight and
    /// taken by a press where the camera stands now: nothing of the set stands over it. The holes and points that are
    /// not.
    std::vector<std::string> unreachedHoles()
    {
        const std::array<FPoint, 5> offsets{FPoint{0, 0}, FPoint{-k_rim, 0}, FPoint{k_rim, 0}, FPoint{0, -k_rim},
                                            FPoint{0, k_rim}};
        std::vector<std::string> missed;
        for (std::size_t hole = 0; hole < k_merlinHoles; ++hole) {
            for (const FPoint offset : offsets) {
                const FPoint point = onScreen(paperHoleOf(hole) + offset);
                game.movePointer(point);
                const FWidget* met = game.widgetAt(point);
                if (!met || !met->isWithin(*screen().m_punchBoard) || holeAt(point) != hole ||
                    !screen().m_highlight->isVisible() || screen().m_highlight->getRect() != cellOf(hole))
                    missed.push_back(std::to_string(hole) + " at " + testing::PrintToString(offset) + " under " +
                                     (met ? ApplicationDriver::nameOf(*met) : "nothing"));
            }
        }
        return missed;
    }
    static constexpr int k_rim = 9;
    bool isCameraAtTheBoard() const { return screen().getCurrentView() == screen().getView(5); }
    /// Stops the camera that far along the straight way between two views.
    void holdViewBetween(int from, int to, double along)
    {
        game.run([&] {
            screen().holdView();
            const FView& a = screen().getView(from);
            const FView& b = screen().getView(to);
            screen().setCurrentView(
                {a.x + (b.x - a.x) * along, a.y + (b.y - a.y) * along, a.depth + (b.depth - a.depth) * along});
        });
    }

    /// The first hole not yet punched with such a ticket.
    std::size_t holeWith(int value, bool secondChance) const
    {
        for (std::size_t hole = 0; hole < k_merlinHoles; ++hole) {
            const BoardHole& ticket = screen().m_tickets[hole];
            if (ticket.value == value && ticket.secondChance == secondChance && !screen().m_punched[hole])
                return hole;
        }
        ADD_FAILURE() << "No such ticket: " << value;
        return 0;
    }

    int elapsed() const { return screen().elapsedMs(); }
    void punch(std::size_t hole)
    {
        waitForPunch();
        game.click(centreOf(hole));
        EXPECT_TRUE(screen().m_punched[hole]);
    }

    bool isChoosing() const { return screen().m_boardState == Game_MerlinScreen::Board::k_choosing; }
    void choose(const FButton& button)
    {
        ASSERT_TRUE(game.runUntil([&] { return isChoosing(); }, 60'000));
        game.click(button);
    }

    std::size_t marksUsed() const { return screen().m_marksUsed; }
    bool isPunched(std::size_t hole) const { return screen().m_punched[hole]; }
    FRect cellOf(std::size_t hole) const { return screen().cellOf(hole); }
    const BoardHole& ticketIn(std::size_t hole) const { return screen().m_tickets[hole]; }
    bool isBoardBlinking() const { return screen().m_boardBlinker->isBlinking(); }
    int chipsLeft() const { return screen().m_punches.chips(); }
    const FText& punchedText() const { return screen().m_punchedText; }
    const FButton& tryAgainButton() const { return *screen().m_tryAgainButton; }
    const FButton& keepButton() const { return *screen().m_keepButton; }
    const FButton& higherButton() const { return *screen().m_higherButton; }
    const FButton& lowerButton() const { return *screen().m_lowerButton; }
    std::wstring_view boxText() const { return screen().dialogueBox()->typedText(); }
    bool isTyping() const { return screen().dialogueBox()->isTyping(); }
    bool isAnswering() const { return screen().m_answering; }
    /// A sound of the screen's, in the place of one that the first item would bring.
    void giveTheFirstItemASound()
    {
        game.run([&] { screen().m_itemWidgets[0]->setSpeech(screen().m_ticketSound); });
    }
    /// Once the last item has been priced, before the result's own music.
    bool isMusicFadedOutAfterTheItems()
    {
        EXPECT_TRUE(game.runUntil([&] { return screen().m_productIndex == k_merlinItems; }, 60'000));
        return game.application().sound().isMusicFadedOut();
    }

    bool allItemsPriced() const { return screen().m_productIndex == k_merlinItems; }
    const auto& answerLines(bool right) const { return right ? screen().m_rightLines : screen().m_wrongLines; }
    /// What the box says of the chips won, once the last item has been priced.
    std::wstring chipsWonText() const
    {
        const FText& text = screen().m_chips == 1 ? screen().m_oneChipText : screen().m_chipsText;
        return std::wstring(textOf(game.application().expandPlaceholders(text)));
    }

    const GameResult& result() { return resultOf(game, screen()); }

    GameRun game;
    int paid = 0;

private:
    Game_MerlinScreen& m_screen = game.show<Game_MerlinScreen>(game.model().startMiniGame(k_screenMerlin));
};

/// The hover frame answers the pointer only while the board waits for a punch, over a hole, and goes off the paper.
TEST_F(MerlinPlayTest, TheHoverFrameShowsOnlyOverAHoleWhileTheBoardWaits)
{
    ASSERT_TRUE(game.runUntil([&] { return isAnswering(); }, 120'000));
    game.movePointer(centreOf(12));
    EXPECT_FALSE(screen().m_highlight->isVisible());
    call(true);
    call(true);
    call(false);
    call(false);
    waitForPunch();
    game.movePointer(centreOf(12));
    EXPECT_TRUE(screen().m_highlight->isVisible());
    EXPECT_EQ(screen().m_highlight->getRect(), cellOf(12));
    game.movePointer({2, 2});
    EXPECT_FALSE(screen().m_highlight->isVisible());
}

TEST_F(MerlinPlayTest, NoRightAnswerEndsWithoutTheBoard)
{
    for (std::size_t item = 0; item < k_merlinItems; ++item)
        call(false);
    EXPECT_TRUE(isMusicFadedOutAfterTheItems());
    const GameResult& filed = result();
    EXPECT_FALSE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_loss);
    EXPECT_EQ(filed.cash, std::vector{0});
    EXPECT_EQ(filed.figures, (std::vector{0, 0}));
    EXPECT_EQ(screen().paidAtOnce(), 0);
    EXPECT_FALSE(isBoardBlinking());
    EXPECT_EQ(marksUsed(), 0U);
}

TEST_F(MerlinPlayTest, AFirstItemWithASoundOfItsOwnKeepsTheMusicOn)
{
    giveTheFirstItemASound();
    for (std::size_t item = 0; item < k_merlinItems; ++item)
        call(false);
    EXPECT_FALSE(isMusicFadedOutAfterTheItems());
}

TEST_F(MerlinPlayTest, OneChipAMarkedFiftyAndThenTenThousandFileTheSumWithoutTicks)
{
    call(true);
    call(false);
    call(false);
    call(false);
    const auto expanded = [&](const FText& text) {
        return std::wstring(textOf(game.application().expandPlaceholders(text)));
    };
    const std::size_t marked = holeWith(50, true);
    punch(marked);
    // The punched paper flies to the ticket for 25 ms a frame of its animation.
    const int punchedAt = elapsed();
    ASSERT_TRUE(game.runUntil([&] { return screen().m_ticketImage->isVisible(); }));
    EXPECT_NEAR(elapsed() - punchedAt, screen().m_punchFrames->getFrameCount() * 25, 2 * ApplicationDriver::k_frameMs);
    // A ticket that makes the whole total is said alone.
    const std::wstring value = expanded(screen().m_ticketLines.front().text);
    ASSERT_TRUE(game.runUntil([&] { return boxText().starts_with(value) && !isTyping(); }, 30'000));
    EXPECT_EQ(boxText(), value);
    // The marked ticket cost no chip: the board waits again, however long the contestant takes.
    waitForPunch();
    game.advance(20'000);
    ASSERT_TRUE(isWaitingForPunch());
    // A punched hole only says so.
    game.click(centreOf(marked));
    EXPECT_EQ(marksUsed(), 1U);
    ASSERT_TRUE(game.runUntil([&] { return !isTyping(); }));
    EXPECT_EQ(boxText(), textOf(punchedText()));
    punch(holeWith(10000, false));
    // The ticket's value is said, and then the total that it makes.
    const std::wstring valueThenTotal =
        expanded(screen().m_ticketLines.back().text) + L" " + expanded(screen().m_totalText);
    EXPECT_TRUE(game.runUntil([&] { return boxText() == valueThenTotal; }, 30'000));
    const GameResult& filed = result();
    EXPECT_EQ(screen().contestantPanel()->contestant().mood(), k_moodWinBig);
    EXPECT_FALSE(game.application().sound().isTicking());
    EXPECT_TRUE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_win);
    EXPECT_EQ(filed.cash, std::vector{10050});
    EXPECT_EQ(filed.figures, (std::vector{1, 1}));
    EXPECT_EQ(screen().paidAtOnce(), paid);
}

TEST_F(MerlinPlayTest, TryingAgainDropsTheValueAndTheLastChipsTicketStands)
{
    call(true);
    call(true);
    call(false);
    call(false);
    // Nothing is punched during a pause; then the shared border of holes 0 and 1 punches hole 0.
    waitForPunch();
    game.run([&] { game.application().setPaused(true); });
    game.click(centreOf(0));
    EXPECT_FALSE(isPunched(0));
    game.run([&] { game.application().setPaused(false); });
    const FRect first = cellOf(0);
    game.click(onScreen({first.right, first.top + first.height() / 2}));
    EXPECT_TRUE(isPunched(0));
    EXPECT_FALSE(isPunched(1));
    const BoardHole& ticket = ticketIn(0);
    if (ticket.secondChance)
        punch(holeWith(5000, false));
    choose(tryAgainButton());
    punch(holeWith(10000, false));
    const GameResult& filed = result();
    // Exactly $10,000 ticks.
    EXPECT_TRUE(game.application().sound().isTicking());
    EXPECT_EQ(filed.cash, std::vector{10000});
    EXPECT_EQ(filed.figures, (std::vector{0, 1}));
    EXPECT_EQ(screen().paidAtOnce(), paid);
}

/// The board blinks whenever it waits for a punch, and each punch puts it out: the pointer that leaves the board,
/// which holds it still while it is over it, finds it dark.
TEST_F(MerlinPlayTest, TheBoardBlinksWhileItWaitsForAPunchAndEachPunchPutsItOut)
{
    call(true);
    call(true);
    call(true);
    call(false);
    for (const auto& [value, secondChance] : {std::pair{250, false}, {50, true}, {100, false}}) {
        SCOPED_TRACE(value);
        waitForPunch();
        game.movePointer({2, 2});
        EXPECT_TRUE(isBoardBlinking());
        punch(holeWith(value, secondChance));
        game.movePointer({2, 2});
        EXPECT_FALSE(isBoardBlinking());
        if (!secondChance)
            choose(tryAgainButton());
    }
}

TEST_F(MerlinPlayTest, ALesserTicketForTheLastChipIsMetWithSympathyAndStandsWithoutAChoice)
{
    call(true);
    call(true);
    call(false);
    call(false);
    punch(holeWith(5000, false));
    choose(tryAgainButton());
    bool offered = false;
    const Cues cues = watchCues(
        game, screen(),
        [&] {
            offered |= isChoosing();
            return screen().m_ticketImage->isVisible();
        },
        [&] { punch(holeWith(100, false)); });
    EXPECT_TRUE(cues.showed(k_moodLoseSmall));
    EXPECT_FALSE(cues.showed(k_moodWinMedium));
    const GameResult& filed = result();
    EXPECT_FALSE(offered || isChoosing());
    EXPECT_EQ(filed.cash, std::vector{100});
    EXPECT_EQ(filed.grade, Grade::k_neutral);
}

TEST_F(MerlinPlayTest, KeepingEndsTheGameWithTheTicketInHand)
{
    call(true);
    call(true);
    call(true);
    call(false);
    punch(holeWith(250, false));
    // Neither while the ticket is being shown nor while the contestant chooses does a press punch.
    const std::size_t other = holeWith(1000, false);
    game.click(centreOf(other));
    ASSERT_TRUE(game.runUntil([&] { return isChoosing(); }, 60'000));
    game.click(centreOf(other));
    EXPECT_FALSE(isPunched(other));
    EXPECT_EQ(marksUsed(), 1U);
    choose(keepButton());
    const GameResult& filed = result();
    EXPECT_EQ(filed.grade, Grade::k_neutral);
    EXPECT_EQ(filed.cash, std::vector{250});
    EXPECT_EQ(filed.figures, (std::vector{0, 0}));
    // Two chips were never spent.
    EXPECT_EQ(chipsLeft(), 2);
}

TEST_F(MerlinPlayTest, TryingAgainRepeatsThePunchPromptOnlyForTheLastChip)
{
    const auto saysAPunchPrompt = [&] {
        return std::ranges::any_of(screen().m_punchPromptLines,
                                   [&](const SpokenLine& line) { return boxText() == textOf(line.text); });
    };
    call(true);
    call(true);
    call(true);
    call(false);
    for (const int chips : {2, 1}) {
        punch(holeWith(250, false));
        choose(tryAgainButton());
        ASSERT_EQ(chipsLeft(), chips);
        game.advance(1000);
        ASSERT_TRUE(game.runUntil([&] { return !isTyping(); }));
        EXPECT_EQ(saysAPunchPrompt(), chips == 1) << chips;
    }
}

TEST_F(MerlinPlayTest, AnAnswerWhileTheItemIsStillPresentedSkipsTheQuestion)
{
    const auto asks = [&] {
        const std::wstring_view typed = boxText();
        return typed.size() >= 8 && std::ranges::any_of(screen().m_questionLines, [&](const SpokenLine& line) {
                   return textOf(game.application().expandPlaceholders(line.text)).starts_with(typed);
               });
    };
    call(true);
    bool asked = false;
    ASSERT_TRUE(game.runUntil(
        [&] {
            asked |= asks();
            return isAnswering();
        },
        60'000));
    EXPECT_FALSE(asked);
    // The next item is asked about, once it has been presented.
    EXPECT_TRUE(game.runUntil(asks, 30'000));
}

TEST_F(MerlinPlayTest, TheCallsAtEveryItemAndTheChoiceOverATicketAnswerWhereverTheyAreSeen)
{
    for (std::size_t item = 0; item < k_merlinItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isAnswering(); }, 120'000));
        for (const FButton* button : {&higherButton(), &lowerButton()})
            EXPECT_THAT(missedAims(game, *button, button->getHeight() / 4), IsEmpty()) << "item " << item;
        call(item < 2);
    }
    punch(holeWith(250, false));
    ASSERT_TRUE(game.runUntil([&] { return isChoosing(); }, 60'000));
    for (const FButton* button : {&keepButton(), &tryAgainButton()})
        EXPECT_THAT(missedAims(game, *button, button->getHeight() / 4), IsEmpty());
    // On the left end of the pill.
    game.click(keepButton().mapToScreen(aimsAt(keepButton().getRect(), keepButton().getHeight() / 4)[4]));
    EXPECT_EQ(result().cash, std::vector{250});
}

class MerlinLanguageTest : public MerlinPlayTest, public testing::WithParamInterface<Language> {
protected:
    MerlinLanguageTest() : MerlinPlayTest({.language = GetParam()}) {}
};

TEST_P(MerlinLanguageTest, TheHintsAtEveryItemTheBoardAndTheChoiceLeaveTheirControlsAndTheContestant)
{
    for (std::size_t item = 0; item < k_merlinItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isAnswering(); }, 120'000));
        EXPECT_TRUE(hintsStandClear(screen(), {&higherButton(), &lowerButton()})) << "item " << item;
        EXPECT_TRUE(hintsLeaveTheContestant(screen())) << "item " << item;
        // The bubbles open to the one side of the calls, with their tails at the buttons.
        const FRect calls = higherButton().screenRect();
        const auto& popups = screen().popups();
        ASSERT_EQ(popups.size(), 2U);
        const bool toTheLeft = popups[0]->getRect().right <= calls.left + 24;
        for (const auto& hint : popups)
            EXPECT_NEAR(pointedAt(*hint).x, toTheLeft ? calls.left : calls.right, 24) << "item " << item;
        call(item < 2);
    }
    waitForPunch();
    EXPECT_TRUE(hintsLeaveTheContestant(screen()));
    // Put up once the board is in view, the board's bubble points at a hole of the top row and leaves the first eight
    // columns of holes whole.
    ASSERT_EQ(screen().popups().size(), 1U);
    EXPECT_LT(holeAt(pointedAt(*screen().popups()[0])).value_or(k_merlinHoles), 10U);
    std::vector<std::pair<FRect, std::string>> holes;
    for (std::size_t hole = 0; hole < k_merlinHoles; ++hole)
        if (hole % 10 < 8)
            holes.emplace_back(FRect::around(centreOf(hole), {26, 26}), "hole " + std::to_string(hole));
    EXPECT_TRUE(hintsLeaveRects(screen(), holes));
    punch(holeWith(250, false));
    ASSERT_TRUE(game.runUntil([&] { return isChoosing(); }, 60'000));
    EXPECT_TRUE(hintsStandClear(screen(), {&keepButton(), &tryAgainButton()}));
    // Under the stand lies the host's box, above which the lower bubble must end.
    EXPECT_TRUE(hintsLeaveWhole(screen(), {screen().dialogueBox().get()}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen()));
}

TEST_P(MerlinLanguageTest, EveryPaperHoleIsPunchedByAPressAnywhereOnItsPaper)
{
    call(true);
    call(true);
    call(false);
    call(false);
    waitForPunch();
    for (std::size_t hole = 0; hole < k_merlinHoles; ++hole)
        EXPECT_TRUE(cellOf(hole).contains(paperHoleOf(hole))) << hole;
    EXPECT_THAT(unreachedHoles(), IsEmpty());
    // The corners nearest the contestant's name tag and the ticket stand, pressed near their rims.
    for (const auto& [hole, offset] :
         {std::pair{std::size_t{40}, FPoint{-k_rim, 0}}, {std::size_t{49}, FPoint{0, k_rim}}}) {
        ASSERT_TRUE(game.runUntil(
            [&] {
                if (isChoosing())
                    game.click(tryAgainButton());
                return isWaitingForPunch();
            },
            60'000));
        game.click(onScreen(paperHoleOf(hole) + offset));
        EXPECT_TRUE(isPunched(hole)) << hole;
    }
    EXPECT_EQ(marksUsed(), 2U);
}

/// A try again leaves the camera at the stand, and the board takes a punch at once: every hole is reached from there,
/// at each frame of the way back to the board, and once it is in view.
TEST_P(MerlinLanguageTest, EveryHoleIsPunchedWhereverTheCameraStandsAfterATryAgain)
{
    call(true);
    call(true);
    call(true);
    call(false);
    punch(holeWith(250, false));
    choose(tryAgainButton());
    ASSERT_TRUE(isWaitingForPunch());
    ASSERT_FALSE(isCameraAtTheBoard());
    // A press moves the pointer a frame further: the camera is held at each fifth of the way in turn.
    for (int fifths = 0; fifths <= 5; ++fifths) {
        holdViewBetween(0, 5, fifths / 5.0);
        EXPECT_THAT(unreachedHoles(), IsEmpty()) << fifths << " fifths of the way to the board";
    }
    // And a press at once, with the camera still on its way, punches the hole.
    punch(holeWith(100, false));
    choose(tryAgainButton());
    ASSERT_FALSE(isCameraAtTheBoard());
    punch(holeWith(50, false));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MerlinLanguageTest, testing::Values(Language::k_english, Language::k_french));

class MerlinChipsTest : public MerlinPlayTest, public testing::WithParamInterface<std::tuple<Language, std::size_t>> {
protected:
    MerlinChipsTest() : MerlinPlayTest({.language = std::get<0>(GetParam())}) {}
};

/// The count of chips is up for two seconds before the board is shown: long enough to be typed out, and then to stand
/// at least as long as any finished line does before the next one takes the box.
TEST_P(MerlinChipsTest, TheChipsWonAreReadInFullBeforeTheBoardLine)
{
    const std::size_t right = std::get<1>(GetParam());
    for (std::size_t item = 0; item < k_merlinItems; ++item)
        call(item < right);
    ASSERT_TRUE(game.runUntil([&] { return allItemsPriced(); }, 60'000));
    EXPECT_TRUE(standsWrittenOut(game, *screen().dialogueBox(), chipsWonText()));
}

class MerlinAnswersTest : public MerlinPlayTest, public testing::WithParamInterface<std::tuple<Language, bool>> {
protected:
    MerlinAnswersTest() : MerlinPlayTest({.language = std::get<0>(GetParam())}) {}
};

/// The host's word on an answer is up while the tag rises and the chip, if any, is given, after which the next item's
/// line or the count of chips takes the box: it is written out in full, and then stands at least as long as any
/// finished line does. After the last item the least time is left.
TEST_P(MerlinAnswersTest, EachAnswersLineIsHeardOutBeforeTheNext)
{
    const bool lastRight = std::get<1>(GetParam());
    for (std::size_t item = 0; item < k_merlinItems; ++item) {
        const bool right = (item % 2 == 1) == lastRight;
        call(right);
        // Written far enough to tell which of the lines it is.
        const auto& lines = answerLines(right);
        const auto isSaid = [&](const SpokenLine& line) { return textOf(line.text).starts_with(boxText()); };
        ASSERT_TRUE(
            game.runUntil([&] { return !boxText().empty() && std::ranges::count_if(lines, isSaid) < 2; }, 10'000))
            << item;
        const auto said = std::ranges::find_if(lines, isSaid);
        ASSERT_NE(said, lines.end()) << item;
        EXPECT_TRUE(standsWrittenOut(game, *screen().dialogueBox(), textOf(said->text))) << item;
    }
}

INSTANTIATE_TEST_SUITE_P(LastRightOrWrongInBothLanguages, MerlinAnswersTest,
                         testing::Combine(testing::Values(Language::k_english, Language::k_french), testing::Bool()));

INSTANTIATE_TEST_SUITE_P(OneChipOrThreeInBothLanguages, MerlinChipsTest,
                         testing::Combine(testing::Values(Language::k_english, Language::k_french),
                                          testing::Values(std::size_t{1}, std::size_t{3})));

TEST_F(MerlinPlayTest, TheShutterDropsItsHeightInASecondFadingSlowlyAtFirstAndTheTagRisesInASecond)
{
    const FImage& cover = *screen().m_covers[0];
    const FPoint shut = cover.getPosition();
    ASSERT_TRUE(game.runUntil([&] { return cover.getPosition() != shut; }, 60'000));
    game.advance(500 - ApplicationDriver::k_frameMs);
    EXPECT_NEAR(cover.getTop() - shut.y, cover.getHeight() / 2, cover.getHeight() / 8 + 1);
    // Eased in, the fade has taken only about a quarter of the alpha by half time.
    EXPECT_NEAR(cover.getAlpha(), 187, 20);
    game.advance(500 + ApplicationDriver::k_frameMs);
    EXPECT_EQ(cover.getPosition(), (shut + FPoint{0, cover.getHeight()}));
    EXPECT_EQ(cover.getAlpha(), 0);

    // The tag rises its height and a fifth into the rail.
    const FImage& tag = *screen().m_priceTags[0];
    const int height = tag.getHeight();
    const FPoint down = tag.getPosition();
    call(true);
    expectMovesTo(game, tag, down - FPoint{0, height + height / 5}, 1000);
}

TEST_F(MerlinPlayTest, TheCameraGoesOverTheBoardToEachItemQuicklyAtFirstAndBetweenTheBoardAndHomeInAQuarter)
{
    expectViewMovesTo(game, screen(), 5, 1500, EasingCurve::k_easeOut);
    expectViewMovesTo(game, screen(), 1, 1000, EasingCurve::k_easeOut);
    for (const int next : {2, 3, 4}) {
        call(false);
        expectViewMovesTo(game, screen(), next, 1000, EasingCurve::k_easeOut);
    }
    call(true);
    expectViewMovesTo(game, screen(), 5, 250, EasingCurve::k_easeOut);
    waitForPunch();
    game.click(centreOf(holeWith(100, false)));
    expectViewMovesTo(game, screen(), 0, 250, EasingCurve::k_easeOut, ApplicationDriver::k_frameMs);
}

TEST_F(MerlinPlayTest, AChipWonSwellsToTwiceItsSizeInAFewFramesAndSettlesBackInAQuarterOfASecond)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    const FImage& chip = *screen().m_chipWidgets[0];
    const FSize size = chip.getSize();
    call(true);
    ASSERT_TRUE(game.runUntil([&] { return chip.getSize() != size; }, 10'000));
    game.advance(50 - k_frame);
    EXPECT_EQ(chip.getSize(), (FSize{2 * size.width, 2 * size.height}));
    game.advance(125);
    EXPECT_NEAR(chip.getWidth(), 1.5 * size.width, size.width / 8 + 1);
    game.advance(125);
    EXPECT_EQ(chip.getSize(), size);
}

TEST_F(MerlinPlayTest, TenThousandDollarsTicksTwentyTimesATenthOfASecondApart)
{
    call(true);
    for (std::size_t item = 1; item < k_merlinItems; ++item)
        call(false);
    punch(holeWith(10000, false));
    const Cues cues = watchCues(game, screen(), [&] { return game.application().sound().isTicking(); });
    EXPECT_EQ(cues.ticks(), 20);
    EXPECT_TRUE(cues.ticksEvery(100));
}
