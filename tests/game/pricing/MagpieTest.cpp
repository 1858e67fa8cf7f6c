#include "game/pricing/magpie/MagpieRules.h"

#include <gtest/gtest.h>

TEST(MagpieTest, TwoDollarsOffStillWinsEitherWay)
{
    const std::pair<int, Grade> cases[] = {
        {0, Grade::k_win}, {50, Grade::k_win}, {51, Grade::k_neutral}, {200, Grade::k_neutral}, {201, Grade::k_loss}};
    for (const auto& [off, grade] : cases) {
        for (const int guess : {1030 - off, 1030 + off}) {
            const MagpieVerdict verdict = judgeMagpie(guess, 1030);
            EXPECT_EQ(verdict.grade, grade) << guess;
            EXPECT_EQ(verdict.differenceInCents, off);
        }
    }
}
