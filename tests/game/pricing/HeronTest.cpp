#include "game/pricing/heron/AmountInWords.h"
#include "game/pricing/heron/HeronRules.h"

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
        {21, L"twenty-one ", L"vingt et un"},
        {60, L"sixty", L"soixante"},
        {70, L"seventy", L"soixante-dix "},
        {71, L"seventy-one ", L"soixante et onze"},
        {80, L"eighty", L"quatre-vingts"},
        {81, L"eighty-one ", L"quatre-vingt-un"},
        {85, L"eighty-five ", L"quatre-vingt-cinq "},
        {91, L"ninety-one ", L"quatre-vingt-onze "},
        {110, L"one hundred and ten", L"cent dix "},
        {201, L"two hundred and one ", L"deux cent un "},
        {1011, L"one thousand and eleven ", L"mille onze "},
        {2200, L"two thousand, two hundred ", L"deux mille deux cents "},
        {7000, L"seven thousand ", L"sept mille "},
        {7250, L"seven thousand, two hundred and fifty", L"sept mille deux cent cinquante"},
    };
    for (const auto& [amount, english, french] : cases) {
        EXPECT_EQ(amountInWords(Language::k_english, amount), english);
        EXPECT_EQ(amountInWords(Language::k_french, amount), french);
    }
}
