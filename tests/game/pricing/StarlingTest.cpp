#include "game/pricing/starling/Game_StarlingScreen.h"
#include "game_harness/Cues.h"
#include "game_harness/Hints.h"

#include <gtest/gtest.h>

/// Plays the real screen, picking a card by a click on it. A friend of the screen.
class StarlingPlayTest : public testing::TestWithParam<std::tuple<bool, std::uint32_t>> {
protected:
    StarlingPlayTest()
    {
        EXPECT_TRUE(game.runUntil([&] { return isChoosing(); }, 90'000));
    }

    FPoint middleOf(std::size_t side) const
    {
        const FWidget& card = *screen.m_cardSpots[side];
        return card.mapToScreen(card.getCenter());
    }

    std::size_t realSide() const { return screen.m_deal.realSide; }
    bool isChoosing() const { return screen.m_choosing; }
    bool isLit(std::size_t side) const { return screen.m_highlights[side]->isBlinking(); }

    GameRun game{{.seed = std::get<1>(GetParam())}};
    Game_StarlingScreen& screen = game.show<Game_StarlingScreen>(game.model().startMiniGame(k_screenStarling));
};

TEST_P(StarlingPlayTest, OnlyTheCardPickedDecidesAndItIsPickedOnce)
{
    const bool pickReal = std::get<0>(GetParam());
    const std::size_t side = pickReal ? realSide() : 1 - realSide();
    // Both cards light up for the pick while the contestant thinks hard.
    EXPECT_TRUE(isLit(0) && isLit(1));
    EXPECT_EQ(screen.contestantPanel()->contestant().mood(), k_moodThinkHard);
    const FPoint discardedFrom = screen.m_cards[1 - side]->getPosition();
    // Another button than the one that selects leaves both cards in play.
    game.click(middleOf(side), PointerButton::k_right);
    game.advance(500);
    ASSERT_TRUE(isChoosing());

    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); },
        [&] {
            game.click(middleOf(side));
            game.advance(100);
            game.click(middleOf(1 - side));
        });
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 90'000));
    EXPECT_EQ(cues.ticks(), pickReal ? 5 : 0);
    EXPECT_TRUE(cues.ticksEvery(200));
    EXPECT_TRUE(cues.endedBig(pickReal));
    EXPECT_TRUE(cues.said(pickReal ? screen.m_wonLine : screen.m_lostLine));
    EXPECT_FALSE(cues.said(pickReal ? screen.m_lostLine : screen.m_wonLine));
    EXPECT_TRUE(cues.showed(k_moodAnticipation));
    EXPECT_FALSE(isLit(0) || isLit(1));
    // The card not picked slides off to the right as it fades, with the "either" between them; the shutter over the
    // true price slides off and fades too.
    EXPECT_EQ(screen.m_cards[side]->getAlpha(), 255);
    EXPECT_EQ(screen.m_cards[1 - side]->getAlpha(), 0);
    EXPECT_EQ(screen.m_cards[1 - side]->getPosition(),
              discardedFrom + FPoint(2 * screen.m_cards[1 - side]->getWidth(), 0));
    EXPECT_EQ(screen.m_either->getAlpha(), 0);
    EXPECT_EQ(screen.m_shutter->getAlpha(), 0);
    EXPECT_GT(screen.m_shutter->screenRect().left, screen.m_truePrice->screenRect().right);
    // Under the shutter is the price of the real card, whichever was picked.
    EXPECT_EQ(textOf(screen.m_truePrice->getText()), textOf(screen.m_prices[realSide()]->getText()));
    const GameResult& result = *screen.result();
    EXPECT_EQ(result.won, pickReal);
    EXPECT_EQ(result.grade, pickReal ? Grade::k_neutral : Grade::k_loss);
    EXPECT_EQ(result.prizes.size(), pickReal ? 1u : 0u);
}

// The first seed puts the real price on the left card, the second on the right.
INSTANTIATE_TEST_SUITE_P(BothCards, StarlingPlayTest, testing::Combine(testing::Bool(), testing::Values(1u, 2u)));

class StarlingHintTest : public testing::TestWithParam<Language> {
protected:
    GameRun game{{.language = GetParam()}};
    Game_StarlingScreen& screen = game.show<Game_StarlingScreen>(game.model().startMiniGame(k_screenStarling));
};

TEST_P(StarlingHintTest, TheHintPointsAtTheFirstCardAndLeavesTheCardsThePrizeAndTheContestant)
{
    ASSERT_TRUE(game.runUntil([&] { return !screen.popups().empty(); }, 90'000));
    ASSERT_EQ(screen.popups().size(), 1u);
    EXPECT_TRUE(hintsStandClear(screen, {screen.m_cardSpots[0].get(), screen.m_cardSpots[1].get()}));
    EXPECT_TRUE(hintsLeaveWhole(screen, {screen.m_prize.get(), screen.m_prices[0].get(), screen.m_prices[1].get(),
                                         screen.dialogueBox().get()}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
    const FPoint tip = pointedAt(*screen.popups().front());
    const FRect card = screen.m_cardSpots[0]->screenRect();
    EXPECT_LE(card.left - tip.x, 40) << "the hint points at nothing near the first card";
    EXPECT_GE(tip.y, card.top);
    EXPECT_LE(tip.y, card.bottom);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, StarlingHintTest, testing::Values(Language::k_english, Language::k_french));
