#include "game/model/products/ProductScript.h"
#include "game/pricing/kittiwake/Game_KittiwakeScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"

#include <gmock/gmock.h>

#include <bit>
#include <set>

using namespace testing;

TEST(KittiwakeTest, EachShownDigitIsOneOffThePriceAndNeverWraps)
{
    // Column 0 is the units digit: 40918 has an 8 there and a 4 in column 4.
    std::array<std::set<int>, KittiwakeBoard::k_columns> shown;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        FRandom random(seed);
        const KittiwakeBoard board(40918, random);
        for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column) {
            shown[column].insert(board.shownDigit(column));
            EXPECT_EQ(board.digitFor(column, board.isPriceHigher(column) ? KittiwakeBoard::Choice::k_higher
                                                                         : KittiwakeBoard::Choice::k_lower),
                      board.priceDigit(column));
        }
    }
    EXPECT_THAT(shown[4], ElementsAre(3, 5));
    EXPECT_THAT(shown[3], ElementsAre(1));
    EXPECT_THAT(shown[2], ElementsAre(8));
    EXPECT_THAT(shown[1], ElementsAre(2));
    EXPECT_THAT(shown[0], ElementsAre(7));
}

TEST(KittiwakeTest, ADrumTurnsRoundFromNineToZeroAndBack)
{
    struct Case {
        int digit;
        int up;
        int down;
    };
    const Case cases[] = {{0, 1, 9}, {1, 2, 0}, {5, 6, 4}, {8, 9, 7}, {9, 0, 8}, {10, 0, 0}, {-1, 0, 0}};
    for (const Case& turn : cases) {
        EXPECT_EQ(numberUp(turn.digit), turn.up) << turn.digit;
        EXPECT_EQ(numberDown(turn.digit), turn.down) << turn.digit;
    }
}

TEST(KittiwakeTest, TheRevealStopsAtTheFirstWrongDigitFromTheLeft)
{
    using enum KittiwakeBoard::Choice;
    FRandom random(3);
    KittiwakeBoard board(40918, random);
    const auto rightChoice = [&](std::size_t column) { return board.isPriceHigher(column) ? k_higher : k_lower; };
    const auto wrongChoice = [&](std::size_t column) { return board.isPriceHigher(column) ? k_lower : k_higher; };
    for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column)
        board.choose(column, rightChoice(column));
    EXPECT_EQ(board.countCorrect(), 5);
    EXPECT_EQ(board.firstWrongFromLeft(), std::nullopt);

    board.choose(1, wrongChoice(1));
    board.choose(3, wrongChoice(3));
    EXPECT_EQ(board.countCorrect(), 3);
    EXPECT_EQ(board.firstWrongFromLeft(), 3U);
}

TEST(KittiwakeTest, OnlyAPrizeOfFiveDigitsCanBePlayed)
{
    const std::pair<float, bool> cases[] = {{40918, true},    {10000, true},    {9999.5f, true},
                                            {9999.4f, false}, {99999.4f, true}, {99999.5f, false}};
    for (const auto& [price, fits] : cases) {
        Product prize;
        prize.price = price;
        EXPECT_EQ(fitsGameRule(k_screenKittiwake, prize), fits) << price;
    }
}

/// A friend of the screen.
class KittiwakePlayTest : public Test {
protected:
    using Choice = KittiwakeBoard::Choice;

    KittiwakePlayTest() = default;
    explicit KittiwakePlayTest(const GameRun::Options& options) : game(options) {}

    /// Game time until the condition holds, in whole frames.
    int msUntil(const std::function<bool()>& condition, int timeoutMs = 30'000)
    {
        int elapsed = 0;
        for (; !condition(); elapsed += GameRun::k_frameMs) {
            if (elapsed > timeoutMs)
                throw std::runtime_error("Timed out");
            game.frame();
        }
        return elapsed;
    }

    FButton& button(std::size_t column, bool higher)
    {
        const std::size_t place = Game_KittiwakeScreen::placeOf(column);
        return higher ? *screen.m_upButtons[place] : *screen.m_downButtons[place];
    }
    /// Whether the chosen digit rests in the drum's window with the other two stowed beyond it, on its far side.
    void expectDrumAt(std::size_t column, bool higher) const
    {
        const std::size_t place = Game_KittiwakeScreen::placeOf(column);
        const FRect& upFar = screen.m_upFarMarks[place]->getRect();
        const FRect& downFar = screen.m_downFarMarks[place]->getRect();
        const FRect& window = screen.m_choiceMarks[place]->getRect();
        const std::array drum{screen.m_upImages[place]->getRect(), screen.m_shownImages[place]->getRect(),
                              screen.m_downImages[place]->getRect()};
        const std::array expected = higher ? std::array{window, downFar, downFar} : std::array{upFar, upFar, window};
        EXPECT_EQ(drum, expected) << "column " << column;
        EXPECT_EQ(screen.m_upRims[place]->getRect(), expected[0]) << "column " << column;
    }
    bool isPriceHigher(std::size_t column) const { return screen.m_board.isPriceHigher(column); }
    /// Whether a pill answers all along it, its round ends but for their corners.
    void expectAnswers(const FButton& pill, std::string_view what)
    {
        for (const FPoint aim : aimsAt(pill.getRect(), pill.getHeight() / 4)) {
            const FWidget* met = game.widgetAt(pill.mapToScreen(aim));
            EXPECT_TRUE(met && met->isWithin(pill)) << what << " at " << aim.x << ", " << aim.y;
        }
    }
    bool rolling() const { return screen.m_rolling; }
    bool switching() const { return screen.m_switching; }
    bool choosing() const { return screen.m_choosing; }
    bool flashShown() const { return screen.m_flashImages[0]->isVisible() || screen.m_flashImages[1]->isVisible(); }
    int flashAlpha() const { return screen.m_flashImages[0]->getAlpha(); }
    bool flashing() const { return screen.m_flashing; }
    void startFlashing() { screen.startFlashing(); }
    int hornsLeft() const { return screen.m_hornsLeft; }
    const KittiwakeBoard& board() const { return screen.m_board; }
    FButton& submit() const { return *screen.m_submitButton; }
    const ProductRef& prize() const { return screen.m_prizeProduct; }
    const FWidget& cover() const { return *screen.m_cover; }
    FPoint coverAt() const { return cover().getPosition(); }
    int coverStep() const { return screen.m_priceImages[0]->getRect().width() + 6; }

    /// Answers the first pass from the left, wrong in the columns given; returns how long each roll took.
    std::vector<int> answerFirstPass(const std::set<std::size_t>& wrong = {})
    {
        std::vector<int> rolls;
        for (std::size_t column = KittiwakeBoard::k_columns; column-- > 0;) {
            msUntil([&] { return screen.m_choosing; });
            EXPECT_EQ(screen.m_column, column);
            const bool higher = isPriceHigher(column) != wrong.contains(column);
            game.click(button(column, higher));
            // The host says which way the player went; the next column waits for the line and the roll.
            const std::wstring said(textOf(
                game.application().expandPlaceholders((higher ? screen.m_higherLine : screen.m_lowerLine).text)));
            bool heard = false;
            rolls.push_back(msUntil([&] {
                heard = heard || screen.dialogueBox()->typedText() == said;
                return !rolling();
            }));
            EXPECT_TRUE(heard || game.runUntil([&] { return screen.dialogueBox()->typedText() == said; }, 10'000))
                << column;
        }
        return rolls;
    }

    /// After the first pass: one horn for each right digit, half a second apart. For two or more, since the first
    /// horn sounds as the count is taken.
    void expectHorns(int count)
    {
        msUntil([&] { return screen.m_hornsLeft > 0; }, 60'000);
        std::vector<int> gaps;
        int left = screen.m_hornsLeft;
        // The first horn has sounded.
        for (int since = 0; left > 0;) {
            game.frame();
            since += GameRun::k_frameMs;
            if (screen.m_hornsLeft != left) {
                gaps.push_back(since);
                left = screen.m_hornsLeft;
                since = 0;
            }
        }
        EXPECT_EQ(gaps.size() + 1, static_cast<std::size_t>(count));
        for (const int gap : gaps)
            EXPECT_NEAR(gap, 500, 2 * GameRun::k_frameMs);
    }

    void awaitSwitching()
    {
        msUntil([&] { return (screen.m_switching && !rolling()) || screen.isFinished(); });
    }

    GameRun game;
    Game_KittiwakeScreen& screen = game.show<Game_KittiwakeScreen>(game.model().startMiniGame(k_screenKittiwake));
};

TEST_F(KittiwakePlayTest, FiveRightInTheFirstPassWinAtOnceWithFiveHorns)
{
    const FPoint cover = coverAt();
    for (const int roll : answerFirstPass())
        EXPECT_NEAR(roll, 600, 2 * GameRun::k_frameMs);
    for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column)
        expectDrumAt(column, isPriceHigher(column));

    expectHorns(5);

    msUntil([&] { return screen.isFinished(); }, 60'000);
    EXPECT_FALSE(switching());
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    EXPECT_THAT(screen.result()->prizes, ElementsAre(prize()));
    EXPECT_EQ(coverAt(), (FPoint{cover.x + 5 * coverStep(), cover.y}));
}

TEST_F(KittiwakePlayTest, NoRightDigitSoundsNoHornAndSwitchingTwiceGoesBack)
{
    answerFirstPass({0, 1, 2, 3, 4});
    int mostHorns = 0;
    msUntil([&] {
        mostHorns = std::max(mostHorns, hornsLeft());
        return switching() && !rolling();
    });
    EXPECT_EQ(mostHorns, 0);
    ASSERT_TRUE(switching());
    EXPECT_EQ(board().countCorrect(), 0);

    // Each column offers only its other choice; the reveal waits for its button.
    for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column) {
        EXPECT_TRUE(button(column, isPriceHigher(column)).isEnabled());
        EXPECT_FALSE(button(column, !isPriceHigher(column)).isVisible());
    }
    game.click(button(2, isPriceHigher(2)));
    EXPECT_FALSE(submit().isEnabled());
    EXPECT_NEAR(msUntil([&] { return !rolling(); }), 1200, 2 * GameRun::k_frameMs);
    EXPECT_TRUE(board().isRight(2));
    expectDrumAt(2, isPriceHigher(2));
    game.click(button(2, !isPriceHigher(2)));
    msUntil([&] { return !rolling(); });
    EXPECT_FALSE(board().isRight(2));
    expectDrumAt(2, !isPriceHigher(2));
    // A switch never moves the game on.
    game.advance(5000);
    EXPECT_TRUE(switching());
    EXPECT_FALSE(screen.isFinished());
}

/// The columns switched to the right digit after a first pass all wrong, and how many digits the reveal then uncovers.
struct RevealCase {
    std::string name;
    std::vector<std::size_t> switched;
    int uncovered = 0;
};

// Told by its name: gtest would otherwise show the case's bytes, padding and all.
void PrintTo(const RevealCase& reveal, std::ostream* out)
{
    *out << reveal.name;
}

class KittiwakeRevealTest : public KittiwakePlayTest, public WithParamInterface<RevealCase> {};

TEST_P(KittiwakeRevealTest, TheRevealStopsAtTheFirstWrongDigitAndLoses)
{
    const FPoint cover = coverAt();
    answerFirstPass({0, 1, 2, 3, 4});
    awaitSwitching();
    for (const std::size_t column : GetParam().switched) {
        game.click(button(column, isPriceHigher(column)));
        msUntil([&] { return !rolling(); });
    }
    game.click(submit());
    msUntil([&] { return screen.isFinished(); }, 60'000);
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_THAT(screen.result()->prizes, IsEmpty());
    // The digits up to the wrong one are uncovered; those after it stay under the cover, and the host names the whole
    // price.
    EXPECT_EQ(coverAt(), (FPoint{cover.x + GetParam().uncovered * coverStep(), cover.y}));
    EXPECT_THAT(std::wstring(screen.dialogueBox()->typedText()), HasSubstr(formatAmount(prize()->roundedPrice())));
}

INSTANTIATE_TEST_SUITE_P(WrongDigits, KittiwakeRevealTest,
                         Values(RevealCase{"TheMiddleOne", {4, 3}, 3}, RevealCase{"OnlyTheLast", {4, 3, 2, 1}, 5}),
                         [](const TestParamInfo<RevealCase>& each) { return each.param.name; });

TEST_F(KittiwakePlayTest, ASecondPassWinAfterSwitchingTwoColumnsFilesThePrize)
{
    answerFirstPass({1, 3});
    expectHorns(3);
    awaitSwitching();
    ASSERT_TRUE(switching());
    for (const std::size_t column : {1, 3}) {
        game.click(button(column, isPriceHigher(column)));
        msUntil([&] { return !rolling(); });
    }
    game.click(submit());
    EXPECT_FALSE(submit().isVisible());
    msUntil([&] { return screen.isFinished(); }, 60'000);
    EXPECT_TRUE(screen.result()->won);
    EXPECT_THAT(screen.result()->prizes, ElementsAre(prize()));
    EXPECT_EQ(screen.result()->total(), prize()->roundedPrice());
}

TEST_F(KittiwakePlayTest, TheFlashEndsAtTheFirstPromptAndStopsWhenTheScreenIsLeft)
{
    EXPECT_TRUE(flashShown());
    msUntil([&] { return choosing(); }, 60'000);
    EXPECT_FALSE(flashShown());

    game.run([&] { startFlashing(); });
    const FHandle<FScreen> left = game.leaveFor(k_screenHub);
    EXPECT_FALSE(flashing());
    const int alpha = flashAlpha();
    game.advance(1500);
    EXPECT_EQ(flashAlpha(), alpha);
    EXPECT_TRUE(flashShown());
}

TEST_F(KittiwakePlayTest, EveryArrowOnOfferAndTheRevealButtonAnswerAllAlongThem)
{
    msUntil([&] { return choosing(); });
    for (const bool higher : {true, false})
        expectAnswers(button(4, higher), higher ? "first higher" : "first lower");
    answerFirstPass({0, 1, 2, 3, 4});
    awaitSwitching();
    ASSERT_TRUE(switching());
    for (std::size_t column = 0; column < KittiwakeBoard::k_columns; ++column)
        expectAnswers(button(column, isPriceHigher(column)), "switch " + std::to_string(column));
    expectAnswers(submit(), "reveal");
    // On the reveal button's left end.
    game.click(submit().mapToScreen(aimsAt(submit().getRect(), submit().getHeight() / 4)[4]));
    EXPECT_FALSE(switching());
}

TEST_F(KittiwakePlayTest, TheBoardAndThePrizeCardKeepLeftOfTheRightCurtain)
{
    // How near the middle the fold of the right curtain comes, at heights from the card's top to the board's foot.
    constexpr std::pair<int, int> k_curtainEdge[] = {{80, 730},  {150, 737}, {190, 742}, {230, 748},
                                                     {300, 764}, {400, 751}, {470, 747}};
    // Their corners are round: what stands within a corner's radius of the top or the foot is further in.
    constexpr int k_corner = 16;
    for (const FWidget* shown : {screen.m_prizeCard.get(), screen.m_signalBoard.get()}) {
        const FRect rect = shown->screenRect();
        for (const auto& [y, edge] : k_curtainEdge)
            EXPECT_TRUE(y < rect.top + k_corner || y >= rect.bottom - k_corner || rect.right <= edge)
                << shown->describe() << " reaches " << rect.right << " at y " << y;
    }
}

class KittiwakeLanguageTest : public KittiwakePlayTest, public WithParamInterface<Language> {
protected:
    KittiwakeLanguageTest() : KittiwakePlayTest({.language = GetParam()}) {}
};

TEST_P(KittiwakeLanguageTest, AtEachDrumTheHintLeavesItsArrowsAndThePrizeInSight)
{
    for (std::size_t column = KittiwakeBoard::k_columns; column-- > 0;) {
        msUntil([&] { return choosing(); });
        ASSERT_EQ(screen.popups().size(), 1U) << column;
        EXPECT_TRUE(hintsStandClear(screen, {&button(column, true), &button(column, false), screen.m_prize.get()}))
            << column;
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_prize.get(), screen.m_legend.get()})) << column;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << column;
        // Its tail, on whichever side, ends on the down button.
        EXPECT_TRUE(button(column, false).screenRect().contains(pointedAt(*screen.popups()[0]))) << column;
        game.click(button(column, isPriceHigher(column)));
        msUntil([&] { return !rolling(); });
    }
}

TEST_P(KittiwakeLanguageTest, AtEverySwitchTheHintsLeaveEveryArrowTheRevealAndThePrizeInSight)
{
    answerFirstPass({0, 2});
    awaitSwitching();
    ASSERT_TRUE(switching());
    // Every drum shows one arrow, above or below it: a walk that switches one drum at a time, each switch the lowest
    // that leads to a new set of arrows, passes through all of them.
    const std::size_t states = std::size_t{1} << KittiwakeBoard::k_columns;
    for (std::size_t step = 1; step <= states; ++step) {
        std::string when = "with arrows";
        std::vector<const FWidget*> arrows;
        for (std::size_t column = KittiwakeBoard::k_columns; column-- > 0;) {
            const bool higher = button(column, true).isVisible();
            when += higher ? " up" : " down";
            arrows.push_back(&button(column, higher));
        }
        ASSERT_EQ(screen.popups().size(), 2U) << when;
        EXPECT_TRUE(hintsStandClear(screen, {})) << when;
        arrows.insert(arrows.end(), {&submit(), screen.m_prize.get(), screen.m_legend.get()});
        EXPECT_TRUE(hintsLeaveWhole(screen, arrows)) << when;
        EXPECT_TRUE(hintsLeaveTheContestant(screen)) << when;
        // The digit's bubble ends by the first drum, its tail on the drum's middle.
        const FPoint choice = pointedAt(*screen.popups()[0]);
        const FRect first = screen.m_drums[0]->screenRect();
        EXPECT_THAT(first.left - choice.x, AllOf(Ge(0), Le(4))) << when;
        EXPECT_EQ(choice.y, first.center().y) << when;
        if (step == states)
            break;
        const auto column = static_cast<std::size_t>(std::countr_zero(step));
        game.click(button(column, button(column, true).isVisible()));
        msUntil([&] { return !rolling(); });
    }
    // The reveal button's bubble ends by the button's left end, its tail at the button's height.
    const FPoint tip = pointedAt(*screen.popups()[1]);
    const FRect reveal = submit().screenRect();
    EXPECT_THAT(reveal.left - tip.x, AllOf(Ge(0), Le(4)));
    EXPECT_TRUE(reveal.contains({reveal.left, tip.y}));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, KittiwakeLanguageTest, Values(Language::k_english, Language::k_french));

TEST_F(KittiwakePlayTest, TheMarqueesTwoHalvesTradePlacesEveryHalfSecondFromDarkToLit)
{
    const FImage& first = *screen.m_flashImages[0];
    const FImage& second = *screen.m_flashImages[1];
    game.run([&] { startFlashing(); });
    EXPECT_EQ(first.getAlpha(), 0);
    EXPECT_EQ(second.getAlpha(), 255);
    struct Moment {
        int atMs;
        int first;
        int tolerance;
    };
    // Linear: the halves cross a quarter of a second into each half and reach their ends at its end, where the next
    // half starts in the frame after.
    const Moment moments[] = {{256, 128, 40}, {512, 255, 20}, {752, 128, 45}, {1008, 0, 25}};
    int at = 0;
    for (const Moment& moment : moments) {
        game.advance(moment.atMs - at);
        at = moment.atMs;
        EXPECT_NEAR(first.getAlpha(), moment.first, moment.tolerance) << moment.atMs;
        EXPECT_NEAR(second.getAlpha(), 255 - moment.first, moment.tolerance) << moment.atMs;
    }
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(second.isVisible());
}

TEST_F(KittiwakePlayTest, FiveRightSlideTheCoverOffThePriceInThreeTenthsOfASecondEvenly)
{
    const FPoint from = coverAt();
    answerFirstPass();
    expectMovesTo(game, cover(), {from.x + 5 * coverStep(), from.y}, 300);
}
