#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/turnstone/Game_TurnstoneScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/Cues.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

using namespace testing;

namespace {

/// How far in from a card's or a digit's round corner the player aims.
constexpr int k_cornerInset = 3;

} // namespace

TEST(TurnstoneTest, EveryDealHoldsElevenElevenSixAndTwoInAnyOrder)
{
    std::set<TurnstoneKind> firstCards;
    const std::array<int, 4> counts{11, 11, 6, 2};
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        FRandom random(seed);
        const TurnstoneDeal deal = dealTurnstone(random);
        for (int kind = 0; kind < k_turnstoneKinds; ++kind)
            EXPECT_EQ(std::ranges::count(deal, kind), counts[static_cast<std::size_t>(kind)]) << seed;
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
    TurnstonePlayTest() : TurnstonePlayTest(GameRun::Options()) {}
    explicit TurnstonePlayTest(const GameRun::Options& options) : game(options)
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
    /// The part of the card above the ledge that lies over it.
    FRect seenPartOf(std::size_t card) const
    {
        FRect seen = screen.m_cards[card]->getRect();
        for (const FHandle<FImage>& ledge : screen.m_ledges)
            if (ledge->getTop() > seen.top && ledge->getTop() < seen.bottom)
                seen.bottom = ledge->getTop();
        return seen;
    }
    const DigitDisplay& dial() const { return *screen.m_dial; }
    const FButton& confirmButton() const { return *screen.m_confirm; }
    const FButton& takeCashButton() const { return *screen.m_takeCash; }
    const FButton& turnCardButton() const { return *screen.m_turnCard; }
    bool choosing() const { return screen.m_choosing; }
    const FWidget& cardToTurn() const { return *screen.cardToTurn(); }
    bool signsFlashing() const { return screen.m_flashing; }
    int elapsed() const { return static_cast<int>(screen.elapsedMs()); }
    FPoint onScreen(FPoint inSet) const { return screen.m_set->mapToScreen(inSet); }
    /// The card whose highlight the pointer meets there.
    std::optional<std::size_t> cardAt(FPoint inSet) const
    {
        const FWidget* met = game.widgetAt(onScreen(inSet));
        for (std::size_t card = 0; card < k_turnstoneCards; ++card)
            if (met && met->isWithin(highlight(card).button()))
                return card;
        return std::nullopt;
    }
    void draw(std::size_t card)
    {
        awaitBoard();
        game.click(screen.m_highlights[card]->button());
    }
    void setDial(int value)
    {
        game.run([&] {
            screen.m_dial->setValue(value);
            screen.m_confirm->setEnabled(true);
        });
    }
    /// Sets the dial, and confirms.
    void enter(int value)
    {
        ASSERT_TRUE(game.runUntil([&] { return dialEnabled(); }, 60'000));
        setDial(value);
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
    EXPECT_EQ(*screen.m_prices[0]->getText(), L"Off by $10");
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
    const Cues cues = watchCues(
        game, screen, [&] { return screen.result().has_value(); }, [&] { game.click(*screen.m_turnCard); });
    EXPECT_EQ(cues.ticks(), 8);
    EXPECT_TRUE(cues.ticksEvery(200));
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

TEST_F(TurnstonePlayTest, EveryCardOnTheRackAnswersWhereverItIsSeenAndNowhereElse)
{
    const auto expectEveryCardAnswers = [&](std::string_view state, bool hovered) {
        for (std::size_t card = 0; card < k_turnstoneCards; ++card) {
            if (!isOnRack(card))
                continue;
            for (const FPoint aim : aimsAt(seenPartOf(card), k_cornerInset)) {
                if (hovered)
                    game.movePointer(onScreen(aim));
                EXPECT_EQ(cardAt(aim), card) << state << ", card " << card + 1 << " at " << aim.x << ", " << aim.y;
                // Under the pointer its highlight holds still.
                EXPECT_EQ(highlight(card).isBlinking(), !hovered) << state << ", card " << card + 1;
            }
        }
    };
    awaitBoard();
    game.movePointer({0, 0});
    expectEveryCardAnswers("resting", false);
    expectEveryCardAnswers("hovered", true);

    // The first card stands alone in the back tier's corner: nothing is seen behind it once it has been drawn.
    const FRect firstPlace = seenPartOf(0);
    game.click(onScreen(aimsAt(firstPlace, k_cornerInset)[5])); // near its top left corner
    ASSERT_TRUE(game.runUntil([&] { return !isOnRack(0); }));
    awaitBoard();
    game.movePointer({0, 0});
    expectEveryCardAnswers("after a draw", false);
    // Nor does the card answer where it now waits in the row.
    for (const FRect& place : {firstPlace, screen.m_cards[0]->getRect()})
        for (const FPoint aim : aimsAt(place, k_cornerInset))
            EXPECT_EQ(cardAt(aim), std::nullopt) << "card 1 drawn, at " << aim.x << ", " << aim.y;
}

TEST_F(TurnstonePlayTest, TheDialAndTheButtonsAnswerWhereverTheyAreSeen)
{
    const auto expectAnswers = [&](const FButton& button) {
        // A pill's ends are round.
        for (const FPoint aim : aimsAt(button.getRect(), button.getHeight() / 4)) {
            const FWidget* met = game.widgetAt(button.mapToScreen(aim));
            EXPECT_TRUE(met && met->isWithin(button))
                << ApplicationDriver::nameOf(button) << " at " << aim.x << ", " << aim.y;
        }
    };
    const auto pressAt = [&](const FButton& button, std::size_t aim) {
        game.click(button.mapToScreen(aimsAt(button.getRect(), button.getHeight() / 4)[aim]));
    };
    // Two shells: the first turn leaves one card face down, to be sold.
    deal[0] = k_shell;
    deal[1] = k_shell;
    draw(0);
    draw(1);
    for (std::size_t item = 0; item < k_turnstoneItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return dialEnabled(); }, 60'000));
        for (std::size_t index = 0; index < dial().digitCount(); ++index) {
            const FWidget& slot = dial().slot(index);
            const int middle = slot.getCenter().y;
            for (const FPoint aim : aimsAt(slot.getRect(), k_cornerInset)) {
                if (aim.y == middle)
                    continue;
                const int before = dial().digit(index);
                game.click(slot.mapToScreen(aim));
                EXPECT_EQ(dial().digit(index), (before + (aim.y < middle ? 1 : 9)) % 10)
                    << "item " << item + 1 << ", digit " << index + 1 << " at " << aim.x << ", " << aim.y;
            }
        }
        setDial(90);
        expectAnswers(confirmButton());
        pressAt(confirmButton(), 6); // near its top right corner
        EXPECT_FALSE(dialEnabled()) << "item " << item + 1;
    }
    awaitChoice();
    expectAnswers(takeCashButton());
    expectAnswers(turnCardButton());
    pressAt(turnCardButton(), 2); // on its right edge
    EXPECT_FALSE(choosing());
    awaitChoice();
    pressAt(takeCashButton(), 4); // on its left edge
    EXPECT_EQ(result().cash, std::vector{1000});
}
class TurnstonePictureTest : public TurnstonePlayTest {
protected:
    TurnstonePictureTest() : TurnstonePlayTest({.pictures = true}) {}
};

TEST_F(TurnstonePictureTest, TheDialLeavesTheCaptionOfItsWindowInSightAtEveryItem)
{
    // Where the caption stands, the window looks the same with the dial in it as without.
    draw(0);
    draw(1);
    for (std::size_t item = 0; item < k_turnstoneItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return dialEnabled(); }, 60'000)) << item;
        const FWidget& entry = *screen.m_entry;
        const FRect caption = FRect::at(entry.mapToScreen(entry.getPosition() + FPoint{4, 2}), {72, 18});
        const Bitmap withDial = game.takePicture().cropped(caption);
        game.run([&] { screen.m_entry->setVisible(false); });
        game.advance(GameRun::k_frameMs);
        EXPECT_TRUE(game.takePicture().cropped(caption) == withDial) << item;
        game.run([&] { screen.m_entry->setVisible(true); });
        guess(90);
    }
}

class TurnstoneLanguageTest : public TurnstonePlayTest, public WithParamInterface<Language> {
protected:
    TurnstoneLanguageTest() : TurnstonePlayTest({.language = GetParam()}) {}
};

TEST_P(TurnstoneLanguageTest, AtEveryItemTheHintsLeaveTheDialItsButtonTheItemAndTheItemsBeforeInSight)
{
    draw(0);
    draw(1);
    for (std::size_t item = 0; item < k_turnstoneItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return dialEnabled(); }, 60'000)) << item;
        ASSERT_EQ(screen.popups().size(), 2U) << item;
        EXPECT_TRUE(hintsStandClear(screen, {&dial().slot(0), &dial().slot(1), &confirmButton()})) << item;
        std::vector<const FWidget*> whole{&dial(), screen.m_frames[item].get()};
        for (std::size_t before = 0; before < item; ++before)
            whole.insert(whole.end(), {screen.m_frames[before].get(), screen.m_prices[before].get()});
        EXPECT_TRUE(hintsLeaveWhole(screen, whole)) << item;
        // Far off, so that no card is drawn between the items.
        guess(90);
    }
}

/// A card takes under two seconds to reach the row, and then the next line takes the box: the line said as it goes is
/// written out in full, and then stands at least as long as any finished line does.
TEST_P(TurnstoneLanguageTest, TheLineOfACardDrawnIsHeardOutBeforeTheNext)
{
    for (std::size_t card = 0; card < k_turnstoneFirstDraws; ++card) {
        draw(card);
        ASSERT_TRUE(game.runUntil([&] { return !boxText().empty(); }, 10'000)) << card;
        const auto said = std::ranges::find_if(
            screen.m_drawnLines, [&](const SpokenLine& line) { return textOf(line.text).starts_with(boxText()); });
        ASSERT_NE(said, screen.m_drawnLines.end()) << card;
        EXPECT_TRUE(standsWrittenOut(game, *screen.dialogueBox(), textOf(said->text))) << card;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TurnstoneLanguageTest, Values(Language::k_english, Language::k_french));

TEST_F(TurnstonePlayTest, ADrawnCardRisesSixtyPixelsInHalfASecondAndDropsIntoItsSlotInAnotherToItsSound)
{
    awaitBoard();
    const FWidget& card = *screen.m_cards[3];
    const FPoint home = card.getPosition();
    const FPoint lifted = home - FPoint{0, 60};
    game.click(highlight(3).button());
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_cardSound);
    expectMovesTo(game, card, lifted, 500);
    // It stands a while over the rack before it goes to the row.
    game.advance(300);
    EXPECT_EQ(card.getPosition(), lifted);
    expectMovesTo(game, card, screen.m_slots[0]->getPosition(), 500);
    EXPECT_EQ(game.application().sound().lastEffect(), screen.m_slotSound);
}

TEST_F(TurnstonePlayTest, ACardTurnsFlatOntoItsEdgeInAQuarterRisesFaceUpInAnotherAndGoesToItsKindInASecond)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    deal[0] = k_crab;
    deal[1] = k_shell;
    playItems({20, 30, 40});
    awaitChoice();
    const FWidget& card = cardToTurn();
    const FWidget& strip = *screen.m_turnStrip;
    const FRect home = card.getRect();
    const FRect slot = screen.m_slots[0]->getRect();
    const int middle = home.top + home.height() / 2;
    game.click(*screen.m_turnCard);
    const int start = elapsed() - k_frame;
    game.advance(125 - k_frame);
    EXPECT_NEAR(card.getRect().height(), home.height() / 2, home.height() / 8 + 1) << "halfway down";
    ASSERT_TRUE(game.runUntil([&] { return card.getRect().height() == 0; }, 1000)) << "it never lay flat";
    EXPECT_NEAR(elapsed() - start, 250, k_frame);
    EXPECT_EQ(card.getRect().top, middle);
    // Flat, it shows its edge: a strip six pixels high about its middle line.
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.getRect(), (FRect{home.left, middle - 3, home.right, middle + 3}));
    ASSERT_TRUE(game.runUntil([&] { return card.getRect() == slot; }, 1000)) << "it never stood face up";
    EXPECT_NEAR(elapsed() - start, 500, k_frame);
    expectMovesTo(game, card, screen.m_collectSpots[k_crab]->getPosition(), 1000);
}

TEST_F(TurnstonePlayTest, TheGoldenCardSetsTheSignsFlashingHalfASecondEachWay)
{
    deal[0] = k_goldenCard;
    deal[1] = k_shell;
    playItems({20, 30, 40});
    awaitChoice();
    game.click(*screen.m_turnCard);
    const FWidget& first = *screen.m_signs[0];
    const FWidget& second = *screen.m_signs[1];
    ASSERT_TRUE(game.runUntil([&] { return signsFlashing(); }, 5000));
    // One sign comes up as the other goes down, and then the other way; the flash is seen from the frame after it
    // is set going, so each end is a frame's step off.
    const FWidget& rising = first.getAlpha() < 255 ? first : second;
    const FWidget& falling = &rising == &first ? second : first;
    const int from = rising.getAlpha();
    game.advance(250 - ApplicationDriver::k_frameMs);
    EXPECT_NEAR(rising.getAlpha(), (from + 255) / 2, 32);
    game.advance(250);
    EXPECT_NEAR(rising.getAlpha(), 255, 8);
    EXPECT_NEAR(falling.getAlpha(), 0, 8);
    game.advance(250);
    EXPECT_NEAR(falling.getAlpha(), 128, 32);
    game.advance(250);
    EXPECT_NEAR(falling.getAlpha(), 255, 8);
    EXPECT_NEAR(rising.getAlpha(), 0, 8);
}
