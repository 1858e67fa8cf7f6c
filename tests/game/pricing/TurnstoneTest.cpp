#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/turnstone/Game_TurnstoneScreen.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

using namespace testing;

TEST(TurnstoneTest, EveryDealHoldsElevenElevenSixAndTwoInAnyOrder)
{
    std::set<TurnstoneKind> firstCards;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        FRandom random(seed);
        const TurnstoneDeal deal = dealTurnstone(random);
        for (int kind = 0; kind < k_turnstoneKinds; ++kind)
            EXPECT_EQ(std::ranges::count(deal, kind), k_turnstoneKindCounts[static_cast<std::size_t>(kind)]) << seed;
        firstCards.insert(deal.front());
    }
    EXPECT_EQ(firstCards.size(), 4U);
}

TEST(TurnstoneTest, TheDistanceIsCutToWholeDollarsAfterItIsTaken)
{
    struct Case {
        int guess;
        float price;
        int distance;
    };
    const Case cases[] = {{35, 24.99f, 10}, {35, 25, 10}, {35, 24, 11},     {14, 24.99f, 10},
                          {13, 24.99f, 11}, {7, 7, 0},    {99, 88.01f, 10}, {1, 12.5f, 11}};
    for (const auto& [guess, price, distance] : cases) {
        EXPECT_EQ(turnstoneDistance(guess, price), distance) << guess << " against " << price;
        EXPECT_EQ(isWithinReach(turnstoneDistance(guess, price)), distance <= 10) << guess << " against " << price;
    }
}

TEST(TurnstoneTest, TheThirdKindWinsAndARepeatedKindCountsOnce)
{
    using Turn = TurnstoneHand::Turn;
    TurnstoneHand hand;
    EXPECT_EQ(hand.turn(k_crab), Turn::k_goOn);
    EXPECT_EQ(hand.turn(k_crab), Turn::k_goOn);
    EXPECT_EQ(hand.turn(k_starfish), Turn::k_goOn);
    EXPECT_FALSE(hand.hasTurned(k_shell));
    EXPECT_EQ(hand.turn(k_goldenCard), Turn::k_goldenCard);
    EXPECT_EQ(hand.turn(k_shell), Turn::k_oneOfEach);
}

TEST(TurnstoneTest, OnlyThreeItemsThatCanBeGuessedInTwoDigitsArePlayed)
{
    const auto items = [](std::initializer_list<float> prices) {
        ProductList list;
        for (const float price : prices) {
            auto item = makeHandle<Product>();
            item->price = price;
            list.push_back(item);
        }
        return list;
    };
    EXPECT_EQ(fitsScriptRule(k_scriptTurnstone, k_lineItems, items({1, 50, 99.99f})), true);
    EXPECT_EQ(fitsScriptRule(k_scriptTurnstone, k_lineItems, items({0.99f, 50, 60})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptTurnstone, k_lineItems, items({10, 50, 100})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptTurnstone, k_lineItems, items({10, 50})), false);
}

/// A friend of the screen.
class TurnstonePlayTest : public Test {
protected:
    TurnstonePlayTest()
    {
        // Every item at $24.99, unless a test says otherwise.
        for (ProductRef& item : items)
            item = priced(24.99f);
    }

    static ProductRef priced(float price)
    {
        auto item = makeHandle<Product>();
        item->price = price;
        return item;
    }

    void awaitBoard()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_boardOpen; }, 60'000));
    }
    bool isOnRack(std::size_t card) const { return screen.m_onRack[card]; }
    std::size_t drawn(std::size_t slot) const { return screen.m_drawn[slot]; }
    std::size_t drawCount() const { return screen.m_drawCount; }
    const BlinkingButton& highlight(std::size_t card) const { return *screen.m_highlights[card]; }
    const ProductRef& prize() const { return screen.m_prizeProduct; }
    void draw(std::size_t card)
    {
        awaitBoard();
        game.click(screen.m_highlights[card]->button());
    }
    /// Sets the dial, and confirms.
    void enter(int value)
    {
        ASSERT_TRUE(game.runUntil([&] { return dialEnabled(); }, 60'000));
        game.run([&] {
            screen.m_dial->setValue(value);
            screen.m_confirm->setEnabled(true);
        });
        game.click(*screen.m_confirm);
    }
    void guess(int value)
    {
        enter(value);
        EXPECT_FALSE(dialEnabled());
    }
    bool dialEnabled() const { return screen.m_dial->isEnabled(); }
    void awaitChoice()
    {
        ASSERT_TRUE(game.runUntil([&] { return screen.m_choosing; }, 60'000));
    }
    /// Draws cards 0 and 1, and plays the three items with these guesses.
    void playItems(std::initializer_list<int> guesses)
    {
        draw(0);
        draw(1);
        std::size_t next = 2;
        for (const int value : guesses) {
            guess(value);
            if (isWithinReach(turnstoneDistance(value, 24.99f)))
                draw(next++);
        }
    }
    GameResult result()
    {
        EXPECT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
        return screen.result().value_or(GameResult{});
    }
    std::wstring_view boxText() const { return screen.dialogueBox()->typedText(); }

    GameRun game;
    Game_TurnstoneScreen& screen = game.show<Game_TurnstoneScreen>(game.model().startMiniGame(k_screenTurnstone));
    TurnstoneDeal& deal = screen.m_deal;
    ProductList& items = screen.m_items;
};

TEST_F(TurnstonePlayTest, AClickTakesTheCardSeenOnTopAndItsGlowStandsOutAroundIt)
{
    // Card 4 stands in the second tier, over the foot of cards 1 and 7 in the first.
    const FRect back = screen.m_cards[0]->getRect();
    const FRect front = screen.m_cards[3]->getRect();
    ASSERT_GT(back.bottom, front.top);
    ASSERT_GT(back.right, front.left);
    for (std::size_t card = 0; card < k_turnstoneCards; ++card) {
        const FRect glow = highlight(card).image().getRect();
        const FRect image = screen.m_cards[card]->getRect();
        EXPECT_LT(glow.left, image.left) << card;
        EXPECT_GT(glow.right, image.right) << card;
        EXPECT_LT(glow.top, image.top) << card;
        EXPECT_GT(glow.bottom, image.bottom) << card;
    }
    awaitBoard();
    const auto clickAt = [&](FPoint point) { game.click(screen.m_cards[0]->getParent()->mapToScreen(point)); };
    clickAt({front.left + 2, (front.top + back.bottom) / 2});
    ASSERT_TRUE(game.runUntil([&] { return !isOnRack(3); }));
    EXPECT_TRUE(isOnRack(0));

    // The drawn card's place no longer takes clicks: what is seen there now is card 1.
    clickAt({front.left + 2, (front.top + back.bottom) / 2});
    awaitBoard();
    clickAt({front.left + 2, (front.top + back.bottom) / 2});
    ASSERT_TRUE(game.runUntil([&] { return !isOnRack(0); }));
    EXPECT_EQ(drawn(0), 3U);
    EXPECT_EQ(drawn(1), 0U);
}

TEST_F(TurnstonePlayTest, ThirtyFiveAgainstTwentyFourNinetyNinePaysTwentyFourAndADraw)
{
    draw(0);
    draw(1);
    guess(35);
    // The price comes up in whole dollars before the distance takes its place.
    ASSERT_TRUE(game.runUntil([&] { return !screen.m_prices[0]->getText()->empty(); }));
    EXPECT_EQ(*screen.m_prices[0]->getText(), L"$24");
    // The price is paid as soon as it is judged, whatever comes of the cards.
    awaitBoard();
    EXPECT_EQ(screen.paidAtOnce(), 24);
    EXPECT_EQ(*screen.m_guesses[0]->getText(), L"$35");
    EXPECT_EQ(*screen.m_prices[0]->getText(), L"$10 off");
    draw(2);
    guess(36);
    guess(13);
    awaitChoice();
    EXPECT_EQ(drawCount(), 3U);
    EXPECT_EQ(screen.paidAtOnce(), 24);
}

TEST_F(TurnstonePlayTest, AGuessOfNothingIsRefusedAndANearThirdGuessStillEarnsADraw)
{
    draw(0);
    draw(1);
    enter(0);
    EXPECT_TRUE(dialEnabled());
    guess(99);
    guess(1);
    guess(25);
    draw(2);
    awaitChoice();
    EXPECT_EQ(drawCount(), 3U);
}

TEST_F(TurnstonePlayTest, CashingOutWithThreeCardsDownFilesThreeThousandAndWins)
{
    playItems({25, 99, 1});
    awaitChoice();
    EXPECT_EQ(drawCount(), 3U);
    game.click(*screen.m_takeCash);
    const GameResult filed = result();
    EXPECT_TRUE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_neutral);
    EXPECT_EQ(filed.cash, std::vector{3000});
    EXPECT_THAT(filed.prizes, IsEmpty());
    EXPECT_EQ(screen.paidAtOnce(), 24);
}

TEST_F(TurnstonePlayTest, AGoldenCardWinsThePrizeAtOnceWhateverIsLeft)
{
    deal[0] = k_shell;
    deal[1] = k_goldenCard;
    playItems({20, 30, 90});
    awaitChoice();
    EXPECT_EQ(drawCount(), 4U);
    game.click(*screen.m_turnCard);
    awaitChoice();
    EXPECT_EQ(boxText(), textOf(screen.m_cardsLeftLines[3].text));
    game.click(*screen.m_turnCard);
    const GameResult filed = result();
    EXPECT_TRUE(filed.won);
    EXPECT_THAT(filed.prizes, ElementsAre(prize()));
    EXPECT_THAT(filed.cash, IsEmpty());
}

TEST_F(TurnstonePlayTest, OneOfEachWinsOnceItsLineHasBeenHeardOut)
{
    const std::array kinds{k_crab, k_crab, k_shell, k_starfish, k_shell};
    std::ranges::copy(kinds, deal.begin());
    playItems({20, 30, 40});
    for (int turn = 0; turn < 4; ++turn) {
        awaitChoice();
        game.click(*screen.m_turnCard);
    }
    ASSERT_TRUE(game.runUntil([&] { return boxText().starts_with(textOf(screen.m_oneOfEachLine.text).substr(0, 8)); }));
    EXPECT_FALSE(screen.result());
    ASSERT_TRUE(game.runUntil([&] { return screen.result().has_value(); }, 30'000));
    EXPECT_EQ(boxText(), textOf(screen.m_oneOfEachLine.text));
    EXPECT_THAT(screen.result()->prizes, ElementsAre(prize()));
}

TEST_F(TurnstonePlayTest, TwoCardsWithoutASetLoseOnTheLastCardsLine)
{
    deal[0] = k_starfish;
    deal[1] = k_starfish;
    playItems({1, 99, 50});
    for (int turn = 0; turn < 2; ++turn) {
        awaitChoice();
        EXPECT_EQ(drawCount(), 2U);
        game.click(*screen.m_turnCard);
    }
    ASSERT_TRUE(game.runUntil([&] { return boxText() == textOf(screen.m_cardsLeftLines[0].text); }));
    const GameResult filed = result();
    EXPECT_FALSE(filed.won);
    EXPECT_EQ(filed.grade, Grade::k_loss);
    EXPECT_THAT(filed.prizes, IsEmpty());
    // Both cards went to the starfish's place in the tray.
    EXPECT_EQ(screen.m_cards[1]->getPosition(), screen.m_collectSpots[k_starfish]->getPosition());
}
