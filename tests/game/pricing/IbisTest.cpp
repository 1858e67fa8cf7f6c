#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/ibis/Game_IbisScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"

#include <gmock/gmock.h>

#include <numeric>

using namespace testing;

namespace {

constexpr IbisPick k_first = IbisPick::k_firstPair;
constexpr IbisPick k_decoy = IbisPick::k_decoy;

/// 10305 with the decoys 37, 14, 62, 18, 91, 55 and 23.
IbisBoard boardOf10305()
{
    return {10305, {37, 14, 5, 62, 18, 10, 91, 55, 23}};
}

} // namespace

TEST(IbisTest, APriceSplitsIntoItsFirstPairMiddleDigitAndLastPair)
{
    const std::tuple<int, int, int, int> cases[] = {
        {10305, 10, 3, 5}, {12345, 12, 3, 45}, {50090, 50, 0, 90}, {99998, 99, 9, 98}};
    FRandom random(7);
    for (const auto& [price, first, middle, last] : cases) {
        const IbisBoard board = IbisBoard::deal(price, random);
        EXPECT_EQ(board.firstPair(), first) << price;
        EXPECT_EQ(board.middleDigit(), middle) << price;
        EXPECT_EQ(board.lastPair(), last) << price;
        EXPECT_EQ(board.price(), price);
        EXPECT_EQ(board.value(board.firstPairPanel()), first) << price;
        EXPECT_EQ(board.value(board.lastPairPanel()), last) << price;
    }
}

TEST(IbisTest, TheSevenDecoysDifferFromEachOtherAndThePairsAndHaveNoZero)
{
    FRandom random(11);
    for (const int price : {10305, 11111 + 1, 90990, 45678}) {
        for (int deal = 0; deal < 200; ++deal) {
            const IbisBoard board = IbisBoard::deal(price, random);
            std::set<int> decoys;
            for (std::size_t panel = 0; panel < k_ibisPanels; ++panel) {
                if (board.kindOf(panel) != k_decoy)
                    continue;
                const int number = board.value(panel);
                decoys.insert(number);
                EXPECT_GE(number, 11) << price;
                EXPECT_NE(number % 10, 0) << price;
                EXPECT_NE(number, board.firstPair()) << price;
                EXPECT_NE(number, board.lastPair()) << price;
            }
            EXPECT_THAT(decoys, SizeIs(7)) << price;
        }
    }
}

TEST(IbisTest, EitherPairMayStandOnAnyPanel)
{
    FRandom random(13);
    std::set<std::size_t> firstAt;
    std::set<std::size_t> lastAt;
    for (int deal = 0; deal < 300; ++deal) {
        const IbisBoard board = IbisBoard::deal(10305, random);
        firstAt.insert(board.firstPairPanel());
        lastAt.insert(board.lastPairPanel());
    }
    EXPECT_THAT(firstAt, SizeIs(k_ibisPanels));
    EXPECT_THAT(lastAt, SizeIs(k_ibisPanels));
}

TEST(IbisTest, OnlyFiveDigitsWhosePairsDifferCanBePlayed)
{
    const std::pair<float, bool> cases[] = {{10305, true}, {21522, true},     {21521, false},
                                            {9999, false}, {99999.6f, false}, {10000.4f, true}};
    for (const auto& [price, fits] : cases) {
        Product prize;
        prize.price = price;
        EXPECT_EQ(fitsScriptRule(k_scriptIbis, k_linePrizes, {makeHandle<const Product>(prize)}), fits) << price;
    }
}

TEST(IbisTest, EqualPairsStillStandOnTwoPanels)
{
    const IbisBoard board(21521, {21, 34, 21, 56, 78, 12, 13, 14, 15});
    EXPECT_EQ(board.firstPairPanel(), 0);
    EXPECT_EQ(board.lastPairPanel(), 2);
}

TEST(IbisTest, DecoysPayTheirNumberOnceAndTheFourthLoses)
{
    IbisBoard board = boardOf10305();
    EXPECT_EQ(board.lift(0), k_decoy);
    EXPECT_EQ(board.cash(), 37);
    EXPECT_EQ(board.lift(0), k_decoy);
    EXPECT_EQ(board.cash(), 37);
    EXPECT_EQ(board.strikes(), 1);
    EXPECT_EQ(board.lift(5), k_first);
    EXPECT_FALSE(board.isWon());
    for (const std::size_t panel : {1, 3})
        board.lift(panel);
    EXPECT_FALSE(board.isLost());
    board.lift(4);
    EXPECT_TRUE(board.isLost());
    EXPECT_EQ(board.cash(), 37 + 14 + 62 + 18);
}

/// A friend of the screen.
class IbisPlayTest : public Test {
protected:
    explicit IbisPlayTest(Language language = Language::k_english) : game(GameRun::Options{.language = language}) {}

    /// In place of the board dealt, before the first pick.
    void deal10305()
    {
        screen.m_board = boardOf10305();
        screen.showBoard();
        game.advance(1);
    }
    const IbisBoard& board() const { return screen.m_board; }
    const ProductRef& prize() const { return screen.m_prizeProduct; }
    const FLabel& priceLabel(std::size_t index) const { return *screen.m_priceLabels[index]; }
    const FLabel& panelNumber(std::size_t panel) const { return *screen.m_panelNumbers[panel]; }
    const FLabel& strikeNumber(std::size_t slot) const { return *screen.m_strikeNumbers[slot]; }
    bool isPanelShown(std::size_t panel) const { return screen.m_panels[panel]->isVisible(); }

    bool awaitPick()
    {
        return game.runUntil([&] { return screen.m_inputEnabled || screen.isFinished(); }, 90'000) &&
               screen.m_inputEnabled;
    }
    void pick(std::size_t panel) { game.click(screen.m_panelButtons[panel]->button()); }
    /// The panel whose button the pointer meets there, in the board's own coordinates.
    std::optional<std::size_t> panelAt(FPoint aim) const
    {
        const FWidget* met = game.widgetAt(screen.m_panels[0]->mapToScreen(aim));
        for (std::size_t panel = 0; panel < k_ibisPanels; ++panel)
            if (met && met->isWithin(screen.m_panelButtons[panel]->button()))
                return panel;
        return std::nullopt;
    }
    FRect panelRect(std::size_t panel) const { return screen.m_panels[panel]->getRect(); }
    void pickAll(std::initializer_list<std::size_t> panels)
    {
        for (const std::size_t panel : panels) {
            ASSERT_TRUE(awaitPick());
            pick(panel);
        }
    }
    /// Picks a panel once picks are taken, and gives what the host says until the next pick or the end.
    std::vector<std::wstring> pickAndListen(std::size_t panel)
    {
        EXPECT_TRUE(awaitPick());
        pick(panel);
        return linesUntil(game, screen, [&] { return screen.m_inputEnabled || screen.isFinished(); });
    }
    bool awaitEnd()
    {
        return game.runUntil([&] { return screen.isFinished(); }, 90'000);
    }

    GameRun game;
    Game_IbisScreen& screen = game.show<Game_IbisScreen>(game.model().startMiniGame(k_screenIbis));
};

TEST_F(IbisPlayTest, ThePanelsAndThePriceReadInTwoDigitsAndADecoyOf37Pays37)
{
    deal10305();
    EXPECT_EQ(*priceLabel(0).getText(), L"10");
    EXPECT_EQ(*priceLabel(1).getText(), L"05");
    EXPECT_EQ(*priceLabel(2).getText(), L"3");
    EXPECT_EQ(*panelNumber(2).getText(), L"05");

    const int before = screen.activePlayer()->showWinnings();
    pickAll({0});
    ASSERT_TRUE(awaitPick());
    EXPECT_EQ(screen.paidAtOnce(), 37);
    EXPECT_EQ(screen.activePlayer()->showWinnings(), before + 37);
    EXPECT_EQ(*strikeNumber(0).getText(), L"$37");
    EXPECT_FALSE(isPanelShown(0));
}

class IbisWinTest : public IbisPlayTest, public WithParamInterface<std::pair<int, Grade>> {};

TEST_P(IbisWinTest, BothPairsWinThePrizeAtTheBestGradeOnlyWithoutADecoy)
{
    const auto [decoys, grade] = GetParam();
    deal10305();
    if (decoys > 0)
        pickAll({7});
    pickAll({2, 5});
    ASSERT_TRUE(awaitEnd());
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, grade);
    EXPECT_THAT(screen.result()->prizes, ElementsAre(prize()));
    EXPECT_THAT(screen.result()->cash, IsEmpty());
    EXPECT_EQ(screen.paidAtOnce(), decoys > 0 ? 55 : 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutADecoy, IbisWinTest,
                         Values(std::pair{0, Grade::k_win}, std::pair{1, Grade::k_neutral}),
                         [](const auto& test) { return test.param.first > 0 ? "AfterADecoy" : "WithoutADecoy"; });

TEST_F(IbisPlayTest, TheHostNamesThePairFoundAndThenBoth)
{
    deal10305();
    // The last pair first, then the first: each line names the pair that the pick found.
    struct Pick {
        std::size_t panel;
        const SpokenLine& line;
        const SpokenLine& notSaid;
    };
    const Pick picks[] = {{2, screen.m_lastPairLine, screen.m_firstPairLine},
                          {5, screen.m_bothPairsLine, screen.m_lastPairLine}};
    for (const Pick& next : picks) {
        const auto lines = pickAndListen(next.panel);
        EXPECT_TRUE(saidAnyOf(lines, {&next.line, 1})) << next.panel;
        EXPECT_FALSE(saidAnyOf(lines, {&next.notSaid, 1})) << next.panel;
    }
    ASSERT_TRUE(awaitEnd());
    EXPECT_TRUE(screen.result()->won);
}

TEST_F(IbisPlayTest, TheFirstPairFoundFirstIsNamedSo)
{
    deal10305();
    const auto lines = pickAndListen(5);
    EXPECT_TRUE(saidAnyOf(lines, {&screen.m_firstPairLine, 1}));
    EXPECT_FALSE(saidAnyOf(lines, {&screen.m_lastPairLine, 1}));
}

TEST_F(IbisPlayTest, TheFourthDecoyLosesWithAllFourPaidAndTheirSumSaid)
{
    deal10305();
    pickAll({0, 5, 1, 3, 4});
    EXPECT_FALSE(awaitPick());
    ASSERT_TRUE(screen.isFinished());
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_THAT(screen.result()->prizes, IsEmpty());
    const int sum = 37 + 14 + 62 + 18;
    EXPECT_EQ(screen.paidAtOnce(), sum);
    EXPECT_THAT(std::wstring(screen.dialogueBox()->typedText()), HasSubstr(formatAmount(sum)));
    EXPECT_THAT(std::wstring(screen.dialogueBox()->typedText()), HasSubstr(formatAmount(10305)))
        << "the price that stays hidden on the board";
}

TEST_F(IbisPlayTest, ClicksWhileAPanelIsRevealedChangeNothing)
{
    deal10305();
    pickAll({0});
    for (const int ms : {0, 100, 1000}) {
        game.advance(ms);
        pick(8);
    }
    ASSERT_TRUE(awaitPick());
    EXPECT_FALSE(board().isLifted(8));
    EXPECT_EQ(board().strikes(), 1);
    EXPECT_EQ(screen.paidAtOnce(), 37);
}

class IbisLanguageTest : public IbisPlayTest, public WithParamInterface<Language> {
protected:
    IbisLanguageTest() : IbisPlayTest(GetParam()) {}
};

TEST_P(IbisLanguageTest, TheHintHangsUnderTheBoardByAPanelOfTheLowestRowStillDownClearOfThePanelsThePrizeAndItsPrice)
{
    deal10305();
    // After no pick, the first and second of the bottom row, and the whole bottom row: 8 is the last column's.
    const std::pair<std::vector<std::size_t>, std::size_t> cases[] = {{{}, 6}, {{6, 7}, 8}, {{8}, 3}};
    for (const auto& [picks, pointedAt] : cases) {
        for (const std::size_t panel : picks) {
            ASSERT_TRUE(awaitPick());
            pick(panel);
        }
        ASSERT_TRUE(awaitPick());
        ASSERT_EQ(screen.popups().size(), 1U);
        const FRect hint = screen.popups().front()->getRect();
        const FWidget& face = *screen.m_panels[pointedAt];
        if (pointedAt % 3 == 2)
            EXPECT_EQ(hint.right, face.mapToScreen({face.getRight(), 0}).x) << pointedAt;
        else
            EXPECT_EQ(hint.left, face.mapToScreen(face.getPosition()).x) << pointedAt;
        EXPECT_GT(hint.top, face.mapToScreen(face.getPosition()).y) << pointedAt;
        for (std::size_t panel = 0; panel < k_ibisPanels; ++panel)
            EXPECT_TRUE(hintsStandClear(screen, {screen.m_panels[panel].get()})) << panel;
        // The pairs still wait above their places, out of sight: the middle digit is the price shown.
        EXPECT_TRUE(hintsStandClear(screen, {screen.m_prize.get(), &strikeNumber(0), &strikeNumber(1), &strikeNumber(2),
                                             &strikeNumber(3), &priceLabel(2)}))
            << pointedAt;
        // Nor does it hide the caption of the price.
        EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_priceCaption.get()})) << pointedAt;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, IbisLanguageTest, Values(Language::k_english, Language::k_french));

TEST_F(IbisPlayTest, EveryPanelStillDownAnswersWhereverItIsSeenAndALiftedOneNowhere)
{
    constexpr int k_inset = 4; // the panels have round corners
    const auto expectThePanelsAnswer = [&](std::string_view state) {
        for (std::size_t panel = 0; panel < k_ibisPanels; ++panel) {
            const std::optional<std::size_t> expected = board().isLifted(panel) ? std::nullopt : std::optional(panel);
            for (const FPoint aim : aimsAt(panelRect(panel), k_inset))
                EXPECT_EQ(panelAt(aim), expected) << state << ", panel " << panel << " at " << aim.x << ", " << aim.y;
        }
    };
    deal10305();
    ASSERT_TRUE(awaitPick());
    expectThePanelsAnswer("first pick");
    // Near the bottom left corner of the decoy of 37.
    const FRect first = panelRect(0);
    game.click(screen.m_panels[0]->mapToScreen(aimsAt(first, k_inset)[8]));
    ASSERT_TRUE(awaitPick());
    EXPECT_TRUE(board().isLifted(0));
    expectThePanelsAnswer("second pick");
    // Where the lifted panel stood, its back takes no pick.
    game.click(screen.m_panels[0]->mapToScreen(first.center()));
    EXPECT_TRUE(awaitPick());
    EXPECT_EQ(board().strikes(), 1);
}

TEST_F(IbisPlayTest, TheCoverAndAPanelLiftTheirHeightAndFadeAndAStrikeCardDropsItsHeightIntoSight)
{
    const FWidget& cover = *screen.m_cover;
    const FPoint coverHome = cover.getPosition();
    ASSERT_TRUE(game.runUntil([&] { return cover.getPosition() != coverHome; }, 90'000));
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_liftSound);
    expectMotion(game, cover, {coverHome, coverHome - FPoint{0, cover.getHeight()}, 400, 0});

    deal10305();
    const FWidget& panel = *screen.m_panels[0];
    const FPoint panelHome = panel.getPosition();
    const FWidget& card = *screen.m_strikeCards[0];
    const FPoint cardAbove = card.getPosition();
    ASSERT_TRUE(awaitPick());
    pick(0);
    ASSERT_TRUE(game.runUntil([&] { return panel.getPosition() != panelHome; }, 20'000));
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_liftSound);
    expectMotion(game, panel, {panelHome, panelHome - FPoint{0, panel.getHeight()}, 400, 0});

    ASSERT_TRUE(game.runUntil([&] { return card.getPosition() != cardAbove; }, 20'000));
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_dropSound);
    expectMotion(game, card, {cardAbove, cardAbove + FPoint{0, card.getHeight()}, 400, 255});
    EXPECT_EQ(strikeNumber(0).getAlpha(), 255);
}

TEST_F(IbisPlayTest, TheCameraGoesToTheBoardInSixTenthsOfASecondQuicklyAtFirst)
{
    expectViewMovesTo(game, screen, 1, 600, EasingCurve::k_easeOut, 90'000);
}
