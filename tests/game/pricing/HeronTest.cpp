#include "game/pricing/heron/AmountInWords.h"
#include "game/pricing/heron/Game_HeronScreen.h"
#include "game/pricing/heron/HeronRules.h"
#include "game_harness/Cues.h"
#include "game_harness/Hints.h"
#include "support/Changes.h"

#include <gtest/gtest.h>

TEST(HeronTest, BothLimitsWinAndTheCentsOfThePriceDoNotCount)
{
    for (const auto& [cheque, won] : {std::pair{5765, false}, {5766, true}, {6766, true}, {6767, false}}) {
        const HeronVerdict verdict = judgeHeron(cheque, 1234.56f);
        EXPECT_EQ(verdict.total, cheque + 1234);
        EXPECT_EQ(verdict.won(), won) << cheque;
    }
}

TEST(HeronTest, WritesAmountsOutInBothLanguages)
{
    const std::tuple<int, const wchar_t*, const wchar_t*> cases[] = {
        {0, L"", L""},
        {7, L"seven ", L"sept "},
        {10, L"ten", L"dix "},
        {21, L"twenty-one ", L"vingt et un"},
        {60, L"sixty", L"soixante"},
        {70, L"seventy", L"soixante-dix "},
        {71, L"seventy-one ", L"soixante et onze"},
        {75, L"seventy-five ", L"soixante-quinze "},
        {80, L"eighty", L"quatre-vingts"},
        {81, L"eighty-one ", L"quatre-vingt-un"},
        {85, L"eighty-five ", L"quatre-vingt-cinq "},
        {90, L"ninety", L"quatre-vingt-dix "},
        {91, L"ninety-one ", L"quatre-vingt-onze "},
        {97, L"ninety-seven ", L"quatre-vingt-dix-sept "},
        {100, L"one hundred ", L"cent "},
        {110, L"one hundred and ten", L"cent dix "},
        {201, L"two hundred and one ", L"deux cent un "},
        {280, L"two hundred and eighty", L"deux cent quatre-vingts"},
        {300, L"three hundred ", L"trois cents "},
        {310, L"three hundred and ten", L"trois cent dix "},
        {1000, L"one thousand ", L"mille "},
        {1010, L"one thousand and ten", L"mille dix "},
        {1011, L"one thousand and eleven ", L"mille onze "},
        {1999, L"one thousand, nine hundred and ninety-nine ", L"mille neuf cent quatre-vingt-dix-neuf "},
        {2200, L"two thousand, two hundred ", L"deux mille deux cents "},
        {7000, L"seven thousand ", L"sept mille "},
        {7005, L"seven thousand and five ", L"sept mille cinq "},
        {7010, L"seven thousand and ten", L"sept mille dix "},
        {7100, L"seven thousand, one hundred ", L"sept mille cent "},
        {7250, L"seven thousand, two hundred and fifty", L"sept mille deux cent cinquante"},
        // Every word of the tables at least once.
        {17, L"seventeen ", L"dix-sept "},
        {19, L"nineteen ", L"dix-neuf "},
        {31, L"thirty-one ", L"trente et un"},
        {41, L"forty-one ", L"quarante et un"},
        {61, L"sixty-one ", L"soixante et un"},
        {79, L"seventy-nine ", L"soixante-dix-neuf "},
        {1234, L"one thousand, two hundred and thirty-four ", L"mille deux cent trente-quatre "},
        {2018, L"two thousand and eighteen ", L"deux mille dix-huit "},
        {3014, L"three thousand and fourteen ", L"trois mille quatorze "},
        {4815, L"four thousand, eight hundred and fifteen ", L"quatre mille huit cent quinze "},
        {5080, L"five thousand and eighty", L"cinq mille quatre-vingts"},
        {5678, L"five thousand, six hundred and seventy-eight ", L"cinq mille six cent soixante-dix-huit "},
        {6016, L"six thousand and sixteen ", L"six mille seize "},
        {8613, L"eight thousand, six hundred and thirteen ", L"huit mille six cent treize "},
        {9412, L"nine thousand, four hundred and twelve ", L"neuf mille quatre cent douze "},
        {9900, L"nine thousand, nine hundred ", L"neuf mille neuf cents "},
        {9999, L"nine thousand, nine hundred and ninety-nine ", L"neuf mille neuf cent quatre-vingt-dix-neuf "},
    };
    for (const auto& [amount, english, french] : cases) {
        EXPECT_EQ(amountInWords(Language::k_english, amount), english) << amount;
        EXPECT_EQ(amountInWords(Language::k_french, amount), french) << amount;
    }
}

namespace {

/// Plays the real screen with the cheque that a test writes.
class HeronPlayTest : public testing::TestWithParam<Language> {
protected:
    /// Signs once the dial stands at the amount, and plays on to the end.
    Cues sign(int cheque)
    {
        const Cues cues = watchCues(
            game, screen, [&] { return screen.result().has_value(); },
            [&] {
                // All but the last notch at once, and that one as a player turns it up: the dials wrap.
                game.run([&] { dial().setValue(cheque - cheque % 10 + (cheque + 9) % 10); });
                turnUp(dial().digitCount() - 1);
                ASSERT_EQ(dial().getValue(), cheque);
                game.click(*screen.m_sign);
            });
        EXPECT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 90'000));
        return cues;
    }

    DigitDisplay& dial() const { return childOf<DigitDisplay>(*screen.m_entryPanel); }
    void turnUp(std::size_t digit)
    {
        const FWidget& slot = dial().slot(digit);
        game.click(slot.mapToScreen(slot.getCenter() - FPoint{0, slot.getHeight() / 4}));
    }
    const Product& prize() const { return *childOf<ProductWidget>(*screen.m_set).product(); }
    /// Where the screen shows a rectangle of the cheque's print, which lies in the same plane as its labels.
    FRect printed(FPoint from, FPoint to) const
    {
        return FRect::between(screen.m_words->mapToScreen(from), screen.m_words->mapToScreen(to));
    }

    GameRun game{{.language = GetParam()}};
    Game_HeronScreen& screen = game.show<Game_HeronScreen>(game.model().startMiniGame(k_screenHeron));
};

} // namespace

TEST_P(HeronPlayTest, ANoughtIsNotSignedAndTheTopOfTheRangeWinsTheChequeAlone)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_sign->isVisible(); }, 90'000));
    // A cheque of nothing: the pen stays grey, and a press on it signs nothing.
    EXPECT_FALSE(screen.m_sign->isEnabled());
    game.click(*screen.m_sign);
    game.advance(1000);
    EXPECT_TRUE(screen.m_entryPanel->isVisible());
    EXPECT_TRUE(dial().isEnabled());
    turnUp(0);
    EXPECT_TRUE(screen.m_sign->isEnabled());
    for (int notch = 0; notch < 9; ++notch)
        turnUp(0);
    EXPECT_EQ(dial().getValue(), 0);
    EXPECT_FALSE(screen.m_sign->isEnabled());

    const int cheque = 8000 - static_cast<int>(prize().price);
    const Cues cues = sign(cheque);
    EXPECT_EQ(cues.ticks(), 5);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_TRUE(cues.showed(k_moodWinBig));
    EXPECT_TRUE(cues.said(screen.m_wonLine));
    EXPECT_FALSE(cues.said(screen.m_lostLine));
    EXPECT_EQ(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    EXPECT_EQ(*screen.m_words->getText(), amountInWords(GetParam(), cheque));
    EXPECT_EQ(textOf(screen.m_payee->getText()), screen.activePlayer()->getName());
    EXPECT_EQ(*screen.m_priceEntry->getText(), formatAmount(prize().roundedPrice()));
    EXPECT_EQ(*screen.m_totalEntry->getText(), formatAmount(8000));
    EXPECT_NE(screen.m_totalEntry->getFont(), screen.m_longTotalFont);
    EXPECT_FALSE(screen.m_lossStamp->isVisible());
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    EXPECT_EQ(screen.result()->cash, std::vector{cheque});
    EXPECT_EQ(screen.result()->prizes.size(), 1u);
}

// The contestant thinks while the camera goes to the cheque, the pen goes once the cheque is signed and the signature
// is on it, and the contestant waits on the sum from the moment it is read out.
TEST_P(HeronPlayTest, TheContestantThinksOverTheChequeAndWaitsOnTheSum)
{
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    std::vector<Mood> moods;
    ASSERT_TRUE(game.runUntil(
        [&] {
            noteChange(moods, contestant.mood());
            return screen.m_sign->isVisible();
        },
        90'000));
    // After the greeting of the opening.
    ASSERT_GE(moods.size(), 2u);
    EXPECT_EQ(std::vector(moods.end() - 2, moods.end()), (std::vector{k_moodIdle, k_moodThink}));
    EXPECT_FALSE(screen.m_signature->isVisible());

    const Cues cues = sign(9999);
    EXPECT_FALSE(screen.m_sign->isVisible());
    EXPECT_TRUE(screen.m_signature->isVisible());
    EXPECT_EQ(cues.moods, (std::vector{k_moodIdle, k_moodAnticipation, k_moodLoseBig}));
}

TEST_P(HeronPlayTest, ATotalPastFourFiguresLosesInTheLongerFont)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_sign->isVisible(); }, 90'000));
    const Cues cues = sign(9999);
    EXPECT_EQ(cues.ticks(), 0);
    EXPECT_TRUE(cues.showed(k_moodLoseBig));
    EXPECT_TRUE(cues.said(screen.m_lostLine));
    EXPECT_FALSE(cues.said(screen.m_wonLine));
    EXPECT_LT(cues.applauseAfterASecond, Crowd::k_cheeringLevel);
    EXPECT_EQ(*screen.m_words->getText(), amountInWords(GetParam(), 9999));
    EXPECT_EQ(*screen.m_totalEntry->getText(), formatAmount(9999 + static_cast<int>(prize().price)));
    EXPECT_EQ(screen.m_totalEntry->getFont(), screen.m_longTotalFont);
    EXPECT_TRUE(screen.m_lossStamp->isVisible());
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_loss);
    EXPECT_TRUE(screen.result()->cash.empty());
    EXPECT_TRUE(screen.result()->prizes.empty());
}

TEST_P(HeronPlayTest, ATotalOfTenThousandIsTheFirstInTheLongerFont)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_sign->isVisible(); }, 90'000));
    const Cues cues = sign(10'000 - static_cast<int>(prize().price));
    EXPECT_TRUE(cues.said(screen.m_lostLine));
    EXPECT_EQ(*screen.m_totalEntry->getText(), formatAmount(10'000));
    EXPECT_EQ(screen.m_totalEntry->getFont(), screen.m_longTotalFont);
    EXPECT_FALSE(screen.result()->won);
}

TEST_P(HeronPlayTest, ATotalOfFourFiguresKeepsTheShorterFont)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_sign->isVisible(); }, 90'000));
    sign(9999 - static_cast<int>(prize().price));
    EXPECT_EQ(*screen.m_totalEntry->getText(), formatAmount(9999));
    EXPECT_NE(screen.m_totalEntry->getFont(), screen.m_longTotalFont);
}

TEST_P(HeronPlayTest, TheHintsLeaveTheChequeTheDialAndTheContestantInSight)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_sign->isVisible(); }, 90'000));
    ASSERT_EQ(screen.popups().size(), 2U);
    std::vector<const FWidget*> controls{screen.m_sign.get()};
    for (std::size_t digit = 0; digit < dial().digitCount(); ++digit)
        controls.push_back(&dial().slot(digit));
    EXPECT_TRUE(hintsStandClear(screen, controls));
    std::vector<const FWidget*> seen{screen.m_payee.get(), screen.m_words.get(), screen.m_prize.get(),
                                     screen.dialogueBox().get()};
    seen.insert(seen.end(), controls.begin(), controls.end());
    EXPECT_TRUE(hintsLeaveWhole(screen, seen));
    // The range as the cheque prints it, under the line for the amount in words.
    EXPECT_TRUE(hintsLeaveRects(screen, {{printed({282, 260}, {482, 286}), "the range"}}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
}

TEST_P(HeronPlayTest, TheSignButtonLeavesWhatTheChequePrintsInSight)
{
    ASSERT_TRUE(game.runUntil([&] { return screen.m_sign->isVisible(); }, 90'000));
    const FRect sign = screen.m_sign->screenRect();
    const std::pair<FRect, const char*> seen[] = {
        {printed({566, 283}, {712, 286}), "the line to sign on"},
        {printed({282, 260}, {482, 292}), "the range"},
        {printed({640, 214}, {714, 231}), "the word after the amount"},
        {screen.m_words->screenRect(), "the amount in words"},
        {screen.m_payee->screenRect(), "the payee"},
        {dial().screenRect(), "the dial"},
        {screen.dialogueBox()->screenRect(), "the host's box"},
    };
    for (const auto& [rect, what] : seen)
        EXPECT_TRUE(sign.intersected(rect).isEmpty()) << "the button covers " << what;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HeronPlayTest, testing::Values(Language::k_english, Language::k_french));
