#include "game/pricing/puffin/PuffinBoard.h"

#include <gtest/gtest.h>

TEST(Puffin, OnlyTheFlipsThatShowTheTruePriceWin)
{
    constexpr int k_starts[] = {5467, 4576, 5476};
    for (unsigned swapped = 1; swapped <= 3; ++swapped) {
        PuffinBoard board(4567, swapped);
        EXPECT_EQ(board.shownPrice(), k_starts[swapped - 1]);

        // Through all four boards, and back to the first.
        int wins = 0;
        for (const std::size_t pair : {0, 1, 0, 1}) {
            board.flip(pair);
            EXPECT_EQ(board.isRight(), board.shownPrice() == 4567);
            EXPECT_EQ(board.canConfirm(), board.shownPrice() != k_starts[swapped - 1]);
            wins += board.isRight();
        }
        EXPECT_EQ(wins, 1);
    }
}
