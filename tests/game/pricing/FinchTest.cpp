#include "framework/core/FRandom.h"
#include "game/model/GameLog.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/finch/Game_FinchScreen.h"
#include "game/widgets/ContestantPanel.h"
#include "game_harness/GameRun.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "game_harness/Watch.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

using namespace testing;

TEST(FinchTest, TheDecoyStandsLastAndIsNoneOfThePrices)
{
    // Prices inside the decoy's range, so that it would often meet one of them.
    const std::array<int, k_finchProducts> cents{50, 51, 52, 53};
    FRandom random(3);
    std::set<int> decoys;
    for (int deal = 0; deal < 5000; ++deal) {
        const FinchDeal dealt = dealFinch(cents, random);
        EXPECT_EQ(dealt.order[k_finchDecoyButton], k_finchDecoyButton);
        decoys.insert(dealt.cents[k_finchDecoyButton]);
        for (std::size_t button = 0; button < k_finchProducts; ++button)
            EXPECT_EQ(dealt.cents[button], cents[dealt.order[button]]);
        EXPECT_THAT(std::span(dealt.order).first(k_finchProducts), UnorderedElementsAre(0, 1, 2, 3));
    }
    // Every cent from 54 to 500.
    EXPECT_EQ(decoys.size(), 447u);
    EXPECT_EQ(*decoys.begin(), 54);
    EXPECT_EQ(*decoys.rbegin(), 500);
}

TEST(FinchTest, ItemsPayTheirWholeDollarsAndMustDifferToTheCent)
{
    const std::pair<float, int> payments[] = {{0.99f, 0}, {3.99f, 3}, {4.00f, 4}, {24.5f, 24}};
    for (const auto& [price, dollars] : payments) {
        Product item;
        item.price = price;
        EXPECT_EQ(finchPayment(item.priceInCents()), dollars) << price;
    }

    const auto groceries = [](std::initializer_list<float> prices) {
        ProductList products;
        for (const float price : prices) {
            Product item;
            item.price = price;
            item.category = k_categoryGrocery;
            products.push_back(makeHandle<const Product>(item));
        }
        return products;
    };
    EXPECT_EQ(fitsScriptRule(k_scriptFinch, k_lineItems, groceries({0.99f, 1.99f, 2.99f, 24.99f})), true);
    EXPECT_EQ(fitsScriptRule(k_scriptFinch, k_lineItems, groceries({0.99f, 1.99f, 2.99f, 0.99f})), false);
    EXPECT_EQ(fitsScriptRule(k_scriptFinch, k_lineItems, groceries({0.99f, 1.99f, 2.99f, 25.01f})), false);
}

/// A friend of the screen.
class FinchPlayTest : public Test {
protected:
    FinchPlayTest() = default;
    explicit FinchPlayTest(const GameRun::Options& options) : game(options) {}

    /// Puts the right price on the first `right` items and a wrong one on the rest.
    void priceItems(std::size_t right)
    {
        for (std::size_t item = 0; item < k_finchProducts; ++item) {
            ASSERT_TRUE(game.runUntil([&] { return screen.m_choosing; }, 90'000));
            ASSERT_TRUE(game.runUntil([&] { return !screen.dialogueBox()->isTyping(); }, 30'000));
            askedWith.emplace_back(screen.dialogueBox()->typedText());
            const int cents = screen.m_items[item]->priceInCents();
            std::size_t button = 0;
            while (screen.m_used[button] || (screen.m_deal.cents[button] == cents) != (item < right))
                ++button;
            game.click(*screen.m_priceButtons[button]);
        }
    }

    /// Goes on until the offer after `right` right prices, or the end, and says what it was.
    bool awaitOffer()
    {
        EXPECT_TRUE(game.runUntil([&] { return screen.m_offering || screen.isFinished(); }, 60'000));
        return screen.m_offering;
    }

    bool isChoosing() const { return screen.m_choosing; }
    bool isBlinking(std::size_t button) const { return screen.m_priceGlows[button]->isBlinking(); }
    FPoint glowCenter(std::size_t button) const { return screen.m_priceGlows[button]->image().getCenter(); }
    const std::wstring& caption(std::size_t button) const
    {
        return *screen.m_priceButtons[button]->caption().getText();
    }
    int price(std::size_t button) const { return screen.m_deal.cents[button]; }
    void answerOffer(bool goOn) { game.click(goOn ? *screen.m_continueButton : *screen.m_stopButton); }

    int dollarsOfFirst(std::size_t items) const
    {
        int dollars = 0;
        for (std::size_t item = 0; item < items; ++item)
            dollars += screen.m_items[item]->priceInCents() / 100;
        return dollars;
    }

    void stepWithNothingQueued()
    {
        screen.clearPhases();
        screen.nextPhase();
    }

    bool isLadderLit() const { return screen.m_ladderLabels[0]->isVisible(); }
    int itemCents(std::size_t item) const { return screen.m_items[item]->priceInCents(); }
    FPoint guessHome(std::size_t item) const { return screen.m_guessHomes[item]; }
    FPoint tagHome(std::size_t item) const { return screen.m_tagHomes[item]; }
    /// The button that carries the item's own price.
    std::size_t rightButton(std::size_t item) const
    {
        std::size_t button = 0;
        while (screen.m_deal.cents[button] != itemCents(item))
            ++button;
        return button;
    }
    /// The words of the middle items' questions.
    std::vector<std::wstring> middleLines() const
    {
        std::vector<std::wstring> lines;
        for (const SpokenLine& line : screen.m_middleItemLines)
            lines.emplace_back(textOf(line.text));
        return lines;
    }

    GameRun game;
    Game_FinchScreen& screen = game.show<Game_FinchScreen>(game.model().startMiniGame(k_screenFinch));
    /// What the box said as each item was asked for.
    std::vector<std::wstring> askedWith;
};

// As a player sees it: the ladder's rungs carry their amounts; each item is brought on to its lamp's blink, its tag
// sliding out and home again, and out once more to be priced; each price chosen goes on the item's tag while the
// contestant thinks and then rests.
// At each reveal the contestant waits, the tag drops a quarter of its height under the true price, a right price is
// clapped, the offer is thought over hard, going on is waited on, and stopping is smiled at in the step's own words.
TEST_F(FinchPlayTest, TheItemsArePricedOnTheirTagsAndRevealedUnderTheTruePriceStepByStep)
{
    for (std::size_t step = 0; step < k_finchProducts; ++step)
        EXPECT_EQ(textOf(screen.m_ladderLabels[step]->getText()), formatAmount(finchLadder(step + 1))) << step;
    const ContestantWidget& contestant = screen.contestantPanel()->contestant();
    std::array<bool, k_finchProducts> tagWentOut{};
    std::array<bool, k_finchProducts> tagCameHome{};
    std::array<bool, k_finchProducts> lampLit{};
    Watch watch(game, screen, [&] {
        for (std::size_t item = 0; item < k_finchProducts; ++item) {
            const FPoint at = screen.m_movers[item]->getPosition();
            tagCameHome[item] = tagCameHome[item] || (tagWentOut[item] && at == tagHome(item));
            tagWentOut[item] = tagWentOut[item] || at == screen.m_tagSpots[item]->getPosition();
            lampLit[item] = lampLit[item] || screen.m_lamps[item]->getImage() == screen.m_lampOn;
        }
    });
    const auto until = [&](const std::function<bool()>& done) { return watch.until(done); };
    for (std::size_t item = 0; item < k_finchProducts; ++item) {
        ASSERT_TRUE(until([&] { return isChoosing(); })) << item;
        EXPECT_EQ(contestant.mood(), k_moodThink) << item;
        game.click(*screen.m_priceButtons[rightButton(item)]);
        EXPECT_EQ(textOf(screen.m_guessLabels[item]->getText()),
                  formatPrice(static_cast<float>(itemCents(item)) / 100));
        EXPECT_EQ(contestant.mood(), k_moodIdle) << item;
    }
    for (std::size_t item = 0; item < k_finchProducts; ++item) {
        EXPECT_TRUE(tagWentOut[item] && tagCameHome[item] && lampLit[item]) << item;
        EXPECT_EQ(screen.m_lamps[item]->getImage(), screen.m_lampOff) << item;
        EXPECT_EQ(screen.m_movers[item]->getPosition(), screen.m_tagSpots[item]->getPosition()) << item;
        EXPECT_FALSE(screen.m_priceLabels[item]->isVisible()) << item;
    }
    // Each item's lamp flashed and its tag slid twice as it was shown, and once more as it was priced.
    for (const FHandle<FSample>& sound : {screen.m_lampOnSound, screen.m_lampOffSound, screen.m_slideSound})
        EXPECT_EQ(watch.heard.count(sound), 3 * static_cast<int>(k_finchProducts));

    for (std::size_t item = 0; item < 2; ++item) {
        watch.forgetMoods();
        ASSERT_TRUE(until([&] { return screen.m_continueButton->isVisible(); })) << item;
        const FPoint drop{0, screen.m_movers[item]->getHeight() / 4};
        EXPECT_TRUE(screen.m_priceLabels[item]->isVisible()) << item;
        EXPECT_EQ(textOf(screen.m_priceLabels[item]->getText()),
                  formatPrice(static_cast<float>(itemCents(item)) / 100));
        EXPECT_EQ(screen.m_movers[item]->getPosition(), screen.m_tagSpots[item]->getPosition() + drop) << item;
        EXPECT_EQ(screen.m_guessLabels[item]->getPosition(), guessHome(item) + drop) << item;
        EXPECT_TRUE(watch.showed(k_moodAnticipation) && watch.showed(k_moodClap)) << item;
        // The rung won gives its ring up for the gold.
        EXPECT_FALSE(screen.m_ladderMarks[item]->isVisible()) << item;
        EXPECT_TRUE(screen.m_rungWins[item]->isVisible()) << item;
        EXPECT_EQ(contestant.mood(), k_moodThinkHard) << item;
        EXPECT_TRUE(screen.m_stopButton->isVisible()) << item;
        if (item == 0) {
            answerOffer(true);
            EXPECT_FALSE(screen.m_continueButton->isVisible() || screen.m_stopButton->isVisible());
            EXPECT_EQ(contestant.mood(), k_moodAnticipation);
        }
    }
    answerOffer(false);
    EXPECT_FALSE(screen.m_continueButton->isVisible() || screen.m_stopButton->isVisible());
    EXPECT_EQ(contestant.mood(), k_moodWinSmall);
    const std::wstring stopped(textOf(game.application().expandPlaceholders(screen.m_stopLines[1].text)));
    EXPECT_TRUE(game.runUntil([&] { return screen.dialogueBox()->typedText() == stopped; }));
}

TEST_F(FinchPlayTest, TheAskLineStaysUpWhileThePricesBlink)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosing(); }, 90'000));
    game.advance(4000);
    EXPECT_FALSE(screen.dialogueBox()->typedText().empty());
    EXPECT_TRUE(isBlinking(k_finchDecoyButton));
    EXPECT_EQ(caption(k_finchDecoyButton), formatPrice(static_cast<float>(price(k_finchDecoyButton)) / 100));
    // Each price blinks where it stands, not all of them over the first.
    for (std::size_t button = 0; button < k_finchButtons; ++button)
        EXPECT_EQ(glowCenter(button), screen.m_priceButtons[button]->getCenter()) << button;
}

TEST_F(FinchPlayTest, PointingAtABlinkingPriceSoundsTheHoverOnce)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosing() && isBlinking(2); }, 90'000));
    EXPECT_EQ(heardOnPointingAt(game, *screen.m_priceButtons[2], screen.m_hoverSound), 1);
}

TEST_F(FinchPlayTest, AUsedPriceStaysInSightBlankAndDead)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosing(); }, 90'000));
    const FButton& used = *screen.m_priceButtons[0];
    game.click(used);
    ASSERT_TRUE(game.runUntil([&] { return isChoosing(); }, 90'000));
    EXPECT_TRUE(used.isVisible());
    EXPECT_FALSE(used.isEnabled());
    EXPECT_EQ(caption(0), L"");
    EXPECT_FALSE(isBlinking(0));
    for (std::size_t button = 1; button < k_finchButtons; ++button) {
        EXPECT_TRUE(screen.m_priceButtons[button]->isEnabled()) << button;
        EXPECT_TRUE(isBlinking(button)) << button;
    }
    game.click(used);
    EXPECT_TRUE(isChoosing()) << "a used price cannot be put on a second item";
}

class FinchStopTest : public FinchPlayTest, public WithParamInterface<std::size_t> {};

TEST_P(FinchStopTest, StoppingFilesTheLadderAndTheItemsAreAlreadyPaid)
{
    const std::size_t stopAfter = GetParam();
    priceItems(stopAfter);
    for (std::size_t step = 1; step < stopAfter; ++step) {
        ASSERT_TRUE(awaitOffer());
        EXPECT_EQ(screen.paidAtOnce(), dollarsOfFirst(step));
        answerOffer(true);
    }
    ASSERT_TRUE(awaitOffer());
    EXPECT_TRUE(hintsStandClear(screen, {screen.m_continueButton.get(), screen.m_stopButton.get()}));
    answerOffer(false);
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }));
    EXPECT_THAT(screen.result()->cash, ElementsAre(1000 << stopAfter));
    EXPECT_THAT(screen.result()->figures, ElementsAre(0));
    EXPECT_TRUE(screen.result()->won);
    EXPECT_EQ(screen.result()->grade, Grade::k_neutral);
    EXPECT_EQ(screen.paidAtOnce(), dollarsOfFirst(stopAfter));
}

INSTANTIATE_TEST_SUITE_P(AfterEachOfTheFirstThree, FinchStopTest, Values(1, 2, 3), testing::PrintToStringParamName());

class FinchOfferHintTest : public FinchPlayTest, public WithParamInterface<Language> {
protected:
    FinchOfferHintTest() : FinchPlayTest({.language = GetParam()}) {}
};

TEST_P(FinchOfferHintTest, TheOfferHintsStandByTheirButtonsAndLeaveTheHostsLineInSight)
{
    priceItems(1);
    ASSERT_TRUE(awaitOffer());
    ASSERT_EQ(screen.popups().size(), 2u);
    EXPECT_TRUE(hintsStandClear(screen, {screen.m_continueButton.get(), screen.m_stopButton.get()}));
    EXPECT_TRUE(hintsLeaveWhole(screen, {screen.dialogueBox().get()}));
    EXPECT_TRUE(hintsLeaveTheContestant(screen));
    // Each tail points at the height of its own button.
    const std::array<const FWidget*, 2> buttons{screen.m_continueButton.get(), screen.m_stopButton.get()};
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const FRect button = buttons[index]->screenRect();
        const FPoint tip = pointedAt(*screen.popups()[index]);
        EXPECT_GE(tip.y, button.top) << "hint " << index;
        EXPECT_LE(tip.y, button.bottom) << "hint " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, FinchOfferHintTest, Values(Language::k_english, Language::k_french));

TEST_F(FinchPlayTest, AMissAfterGoingOnFilesNoMoneyButKeepsWhatWasPaid)
{
    priceItems(1);
    ASSERT_TRUE(awaitOffer());
    answerOffer(true);
    EXPECT_FALSE(awaitOffer());
    EXPECT_THAT(screen.result()->cash, ElementsAre(0));
    EXPECT_FALSE(screen.result()->won);
    EXPECT_EQ(screen.paidAtOnce(), dollarsOfFirst(1));
}

TEST_F(FinchPlayTest, TheWholeLadderFilesItsTopAtTheBestGrade)
{
    priceItems(4);
    for (std::size_t step = 1; step < 4; ++step) {
        ASSERT_TRUE(awaitOffer());
        answerOffer(true);
    }
    EXPECT_FALSE(awaitOffer());
    EXPECT_THAT(screen.result()->cash, ElementsAre(16000));
    EXPECT_THAT(screen.result()->figures, ElementsAre(1));
    EXPECT_EQ(screen.result()->grade, Grade::k_win);
    EXPECT_EQ(screen.paidAtOnce(), dollarsOfFirst(4));
    // The two middle items were asked for in different words.
    ASSERT_EQ(askedWith.size(), k_finchProducts);
    EXPECT_NE(askedWith[1], askedWith[2]);
    EXPECT_THAT(middleLines(), Contains(askedWith[1]));
    EXPECT_THAT(middleLines(), Contains(askedWith[2]));
    // Beyond the top, the whole ladder blinks, on for 200 ms and off for 200 ms.
    std::vector<std::int64_t> changes;
    for (bool lit = isLadderLit(); changes.size() < 5;) {
        ASSERT_TRUE(game.runUntil([&] { return isLadderLit() != lit; }, 1000));
        lit = !lit;
        changes.push_back(game.now());
    }
    for (std::size_t change = 1; change < changes.size(); ++change)
        EXPECT_NEAR(changes[change] - changes[change - 1], 200, ApplicationDriver::k_frameMs);
}

TEST_F(FinchPlayTest, AStepWithNothingQueuedOnlySaysSoInItsOwnWords)
{
    priceItems(0);
    ASSERT_TRUE(game.runUntil([&] { return screen.isFinished(); }, 60'000));
    std::vector<std::string> lines;
    gameLog.setActive(true);
    setLogOutput([&](std::string_view line) { lines.emplace_back(line); });
    game.run([&] { stepWithNothingQueued(); });
    setLogOutput({});
    gameLog.setActive(false);
    EXPECT_THAT(lines, ElementsAre(StartsWith("Empty phase vector! [")));
}

class FinchPictureTest : public FinchPlayTest {
protected:
    FinchPictureTest() : FinchPlayTest({.pictures = true}) {}

    /// How far apart the darkest and the lightest pixels lie in the middle of the rung's amount, 0 to 255.
    int contrastOfRung(std::size_t step)
    {
        const FLabel& label = *screen.m_ladderLabels[step];
        const FPoint corner = label.mapToScreen(label.getPosition());
        const Bitmap picture = game.takePicture();
        int darkest = 255;
        int lightest = 0;
        for (int y = label.getHeight() / 4; y < label.getHeight() * 3 / 4; ++y) {
            for (int x = label.getWidth() / 5; x < label.getWidth() * 4 / 5; ++x) {
                const FColor seen = picture.at(corner.x + x, corner.y + y);
                const int light = (seen.r * 299 + seen.g * 587 + seen.b * 114) / 1000;
                darkest = std::min(darkest, light);
                lightest = std::max(lightest, light);
            }
        }
        return lightest - darkest;
    }
};

TEST_F(FinchPictureTest, TheAmountOfTheRungCanBeReadWhileItIsAtStakeAndOnceItIsWon)
{
    priceItems(1);
    ASSERT_TRUE(game.runUntil([&] { return screen.m_ladderLabels[0]->isVisible(); }, 60'000));
    EXPECT_GT(contrastOfRung(0), 120) << "at stake";
    ASSERT_TRUE(awaitOffer());
    EXPECT_GT(contrastOfRung(0), 120) << "won";
}
