#include "framework/core/FRandom.h"
#include "game/model/products/ProductScript.h"
#include "game/pricing/harrier/Game_HarrierScreen.h"
#include "game_harness/Aims.h"
#include "game_harness/GameRun.h"
#include "game_harness/Heard.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

TEST(Harrier, APriceOfWholeTensStandsOnTheRightBehindANewFirstDigit)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        FRandom random(seed);
        const HarrierPrice price = dealHarrierPrice(40.00f, random);
        EXPECT_TRUE(price.realOnRight) << seed;
        EXPECT_EQ(price.digits[1], 4);
        EXPECT_EQ(price.digits[2], 0);
        EXPECT_GE(price.digits[0], 1);
        EXPECT_NE(price.digits[0], 4);
        EXPECT_EQ(price.pair(true), 40);
        EXPECT_EQ(price.pair(false), price.fakePrice);
    }
}

TEST(Harrier, TheFakePairNeverEqualsTheRealOneAndTheRealPairIsTheRoundedPrice)
{
    struct Case {
        float price;
        int real;
    };
    const Case cases[] = {{33.00f, 33}, {19.60f, 20}, {57.25f, 57}, {10.49f, 10}, {99.49f, 99}, {68.50f, 69}};
    for (const Case& c : cases) {
        std::array<int, 2> sides{};
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            FRandom random(seed);
            const HarrierPrice price = dealHarrierPrice(c.price, random);
            ++sides[price.realOnRight ? 1 : 0];
            EXPECT_EQ(price.realPrice, c.real) << c.price;
            EXPECT_EQ(price.pair(price.realOnRight), c.real) << c.price;
            EXPECT_EQ(price.pair(!price.realOnRight), price.fakePrice) << c.price;
            EXPECT_NE(price.fakePrice, c.real) << c.price;
            const int added = price.digits[price.realOnRight ? 0 : 2];
            EXPECT_NE(added, c.real / 10) << c.price;
            EXPECT_NE(added, c.real % 10) << c.price;
            if (price.realOnRight) {
                EXPECT_NE(added, 0) << c.price;
            }
        }
        // Only whole tens are bound to a side. 19.60 takes its side from 19, though its digits come from 20.
        if (static_cast<int>(c.price) % 10 != 0) {
            EXPECT_GT(sides[0], 0) << c.price;
            EXPECT_GT(sides[1], 0) << c.price;
        }
    }
    EXPECT_EQ(harrierPriceFor(19.60f, false, 7).digits, (std::array{2, 0, 7}));
    EXPECT_EQ(harrierPriceFor(19.60f, false, 7).fakePrice, 7);
    EXPECT_EQ(harrierPriceFor(33.00f, false, 5).digits, (std::array{3, 3, 5}));
    EXPECT_EQ(harrierPriceFor(33.00f, true, 5).fakePrice, 53);
    EXPECT_EQ(harrierPriceFor(40.00f, false, 7).digits, (std::array{7, 4, 0}));
}

TEST(Harrier, TheKeysAreTheFiveRolesInADrawnOrder)
{
    std::set<std::array<KeyRole, k_harrierKeys>> orders;
    std::array<std::set<KeyRole>, k_harrierKeys> rolesAt;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        FRandom random(seed);
        const auto roles = shuffleHarrierKeys(random);
        auto sorted = roles;
        std::ranges::sort(sorted);
        EXPECT_EQ(sorted, (std::array{KeyRole::k_smallPrize, KeyRole::k_middlePrize, KeyRole::k_bigPrize,
                                      KeyRole::k_harrier, KeyRole::k_dud}));
        orders.insert(roles);
        for (std::size_t key = 0; key < k_harrierKeys; ++key)
            rolesAt[key].insert(roles[key]);
    }
    EXPECT_GT(orders.size(), 10U);
    // Any key may hide any role, the rightmost too.
    for (std::size_t key = 0; key < k_harrierKeys; ++key)
        EXPECT_EQ(rolesAt[key].size(), k_harrierKeys) << key;
}

TEST(Harrier, TheBigLockHidesEachOfTheThreeSums)
{
    std::set<int> sums;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        FRandom random(seed);
        sums.insert(drawHarrierCash(random));
    }
    EXPECT_EQ(sums, (std::set{15000, 20000, 25000}));
}

TEST(Harrier, ItsLinesHoldTwoItemsOfTwoDigitsToTheDollarAndTwoPrizesAtTwoPrices)
{
    const std::tuple<ScriptLine, std::vector<float>, bool> cases[] = {
        {k_lineItems, {9.50f, 99.49f}, true},
        // 99.60 would read as "00", and 9.49 has a single digit.
        {k_lineItems, {12, 99.60f}, false},
        {k_lineItems, {9.49f, 40}, false},
        {k_lineItems, {12}, false},
        {k_linePrizes, {450, 3200}, true},
        {k_linePrizes, {450, 450}, false},
        // A row of one would leave a lock without a prize, and one of three would hide a product behind the cash's.
        {k_linePrizes, {450}, false},
        {k_linePrizes, {450, 900, 3200}, false},
    };
    for (const auto& [line, prices, fits] : cases) {
        ProductList products;
        for (const float price : prices) {
            Product product;
            product.price = price;
            products.push_back(makeHandle<Product>(product));
        }
        EXPECT_EQ(fitsScriptRule(k_scriptHarrier, line, products), fits) << testing::PrintToString(prices);
    }
}

namespace {

using Turn = HarrierVault::Turn;

struct Try {
    int lock;
    Turn turn;
    friend bool operator==(const Try&, const Try&) = default;
};

/// Every try of the keys, in order, as the screen makes them.
std::vector<Try> tryAll(HarrierVault& vault)
{
    std::vector<Try> tries;
    while (tries.size() < 20) {
        const int lock = vault.lock();
        const Turn turn = vault.turn();
        tries.push_back({lock, turn});
        if (turn == Turn::k_allThree)
            break;
        if (turn == Turn::k_openedFirstTry) {
            vault.startExtraTry();
        } else if (turn == Turn::k_notIt) {
            vault.nextLock();
        } else if (vault.isLastKey()) {
            break;
        } else {
            vault.nextKey();
        }
    }
    return tries;
}

} // namespace

TEST(Harrier, EachKeyIsTriedFromTheSmallestClosedLockUp)
{
    using enum KeyRole;
    struct Case {
        std::vector<KeyRole> keys;
        std::vector<Try> tries;
        std::vector<int> won;
    };
    const Case cases[] = {
        // The harrier key opens the first lock and then the big one: all three, and the other key is never tried.
        {{k_harrier, k_smallPrize}, {{0, Turn::k_openedFirstTry}, {2, Turn::k_allThree}}, {0, 1, 2}},
        // The small prize key fails on the big lock, and the next key starts at lock 1.
        {{k_smallPrize, k_bigPrize},
         {{0, Turn::k_openedFirstTry}, {2, Turn::k_extraTryFailed}, {1, Turn::k_notIt}, {2, Turn::k_opened}},
         {0, 2}},
        {{k_smallPrize, k_middlePrize},
         {{0, Turn::k_openedFirstTry},
          {2, Turn::k_extraTryFailed},
          {1, Turn::k_openedFirstTry},
          {2, Turn::k_extraTryFailed}},
         {0, 1}},
        // With the big lock open, the extra try is the next closed lock above.
        {{k_bigPrize, k_smallPrize},
         {{0, Turn::k_notIt},
          {1, Turn::k_notIt},
          {2, Turn::k_opened},
          {0, Turn::k_openedFirstTry},
          {1, Turn::k_extraTryFailed}},
         {2, 0}},
        {{k_bigPrize, k_harrier},
         {{0, Turn::k_notIt},
          {1, Turn::k_notIt},
          {2, Turn::k_opened},
          {0, Turn::k_openedFirstTry},
          {1, Turn::k_allThree}},
         {0, 1, 2}},
        {{k_dud}, {{0, Turn::k_notIt}, {1, Turn::k_notIt}, {2, Turn::k_dudDone}}, {}},
        // The dud goes first, taken second or not; a prize won after a miss ends the key.
        {{k_middlePrize, k_dud},
         {{0, Turn::k_notIt}, {1, Turn::k_notIt}, {2, Turn::k_dudDone}, {0, Turn::k_notIt}, {1, Turn::k_opened}},
         {1}},
    };
    for (const Case& c : cases) {
        HarrierVault vault(c.keys);
        EXPECT_EQ(tryAll(vault), c.tries) << keyRoleName(c.keys[0]);
        EXPECT_EQ(vault.prizesWon(), c.won) << keyRoleName(c.keys[0]);
        EXPECT_EQ(vault.wonAllThree(), c.won.size() == 3 && c.keys[0] != k_dud) << keyRoleName(c.keys[0]);
    }
}

/// Plays the real screen: answers each price as told, takes the keys of the roles asked for, and carries each key to
/// its lock with the mouse.
class HarrierPlayTest : public testing::Test {
protected:
    HarrierPlayTest() = default;
    explicit HarrierPlayTest(const GameRun::Options& options) : game(options) {}

    Game_HarrierScreen& screen() const { return m_screen; }

    void answer(bool right)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen().m_choosingPrice; }, 120'000));
        const std::size_t item = screen().m_round;
        const bool realOnRight = screen().m_prices[item].realOnRight;
        if (right)
            paid += static_cast<int>(screen().m_products[item]->price);
        // The keys wait for their turn: a click on one now takes nothing.
        game.click(screen().m_keyButtons[0]->button());
        ASSERT_EQ(keysEarned(), static_cast<int>(item) - wrongAnswers);
        ASSERT_TRUE(isChoosingPrice());
        if (!right)
            ++wrongAnswers;
        game.click(priceButton(realOnRight == right));
        // A second click counts for nothing.
        game.click(priceButton(realOnRight == right));
    }

    void takeKey(KeyRole role)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen().m_keysClickable; }, 120'000));
        // Nor is a price answered twice.
        const std::size_t item = round();
        game.click(priceButton(false));
        game.click(priceButton(true));
        ASSERT_TRUE(keysClickable());
        ASSERT_EQ(round(), item);
        for (std::size_t key = 0; key < k_harrierKeys; ++key) {
            // A key already taken has changed size, and cannot be taken again.
            if (screen().isKeyTaken(key)) {
                game.click(screen().m_keyButtons[key]->button());
                ASSERT_TRUE(screen().m_keysClickable);
            }
        }
        for (std::size_t key = 0; key < k_harrierKeys; ++key)
            if (screen().m_keyRoles[key] == role)
                return game.click(screen().m_keyButtons[key]->button());
    }

    /// The lock of each try, until the game is over. `afterTry` sees the screen as the key has turned in each lock.
    std::vector<int> carryKeys(const std::function<void(int lock)>& afterTry = {})
    {
        std::vector<int> locks;
        while (game.runUntil([&] { return screen().m_dragging || screen().isFinished(); }, 120'000) &&
               !screen().isFinished()) {
            const int lock = screen().m_lock;
            locks.push_back(lock);
            tryLines.push_back(lineSaid());
            EXPECT_TRUE(lockButton(lock).isEnabled());
            for (int other = 0; other < static_cast<int>(k_harrierLocks); ++other)
                EXPECT_EQ(lockButton(other).isEnabled(), other == lock);
            const FImage& key = *screen().m_dragKey;
            game.drag(key.getCenter(), lockButton(lock).mapToScreen(lockButton(lock).getCenter()));
            EXPECT_FALSE(screen().m_dragging);
            EXPECT_EQ(game.application().sound().lastEffect(), screen().m_lockClick);
            if (afterTry) {
                EXPECT_TRUE(game.runUntil([&] { return !screen().m_turning; }, 10'000));
                afterTry(lock);
            }
        }
        EXPECT_TRUE(screen().isFinished());
        return locks;
    }

    /// The host's line once it has been typed to its end.
    std::wstring lineSaid()
    {
        const DialogueBox& box = *screen().dialogueBox();
        EXPECT_TRUE(game.runUntil([&] { return !box.isTyping(); }, 10'000));
        return std::wstring(box.typedText());
    }
    /// What the host says as the view goes to the locks.
    std::wstring lineToTheLocks()
    {
        EXPECT_TRUE(game.runUntil([&] { return hasShownTheLocks(); }, 120'000));
        return lineSaid();
    }

    bool hasShownTheLocks() const { return screen().m_vault.has_value(); }
    const ProductList& prizes() const { return screen().m_prizes; }
    bool isCarrying() const { return screen().m_dragging; }
    bool showsASum() const { return screen().m_amountCounter != nullptr; }
    const FImage& carriedKey() const { return *screen().m_dragKey; }
    const HarrierPrice& price(std::size_t item) const { return screen().m_prices.at(item); }
    bool isChoosingPrice() const { return screen().m_choosingPrice; }
    int lockInPlay() const { return screen().m_lock; }
    bool keysClickable() const { return screen().m_keysClickable; }
    const FWidget& keyOnRack(std::size_t key) const { return *screen().m_keys.at(key); }
    const FButton& keyButton(std::size_t key) const { return screen().m_keyButtons.at(key)->button(); }
    int keysEarned() const { return static_cast<int>(screen().m_takenKeyRoles.size()); }
    /// The "?" of the host's box shows the hints again, in a pause.
    void replayHints()
    {
        game.click(*screen().m_replayPopups);
        game.advance(500);
    }
    std::size_t round() const { return screen().m_round; }
    const FWidget& priceStrip() const { return *screen().m_priceStrips[0]; }
    bool isKeyTaken(std::size_t key) const { return screen().isKeyTaken(key); }
    const FWidget& smallProduct(std::size_t item) const { return *screen().m_smallProductWidgets.at(item); }

    const FWidget& priceButton(bool right) const { return screen().m_priceButtons[right ? 1 : 0]->button(); }
    const FButton& lockButton(int lock) const { return *screen().m_lockButtons.at(static_cast<std::size_t>(lock)); }
    int winnings() const { return screen().activePlayer()->lifetimeWinnings(); }
    const FWidget& wonStamp(std::size_t lock) const { return *screen().m_wonPanels.at(lock); }
    FPoint wonStampHome(std::size_t lock) const { return screen().m_wonPanelHomes.at(lock); }
    /// What the stamp is seen through: it rises into it from below.
    const FWidget& wonWindow(std::size_t lock) const { return *screen().m_wonWindows.at(lock); }
    /// The name written on the prize, or the sum on the cash.
    const FLabel& prizeName(std::size_t lock) const
    {
        return lock == k_harrierBigLock ? *screen().m_cashAmount : childOf<FLabel>(*screen().m_prizeWidgets.at(lock));
    }

    GameRun game;
    int paid = 0;
    int wrongAnswers = 0;
    /// What the host said as each key came to the pointer for its lock.
    std::vector<std::wstring> tryLines;

private:
    Game_HarrierScreen& m_screen = game.show<Game_HarrierScreen>(game.model().startMiniGame(k_screenHarrier));

protected:
    const int winningsBefore = winnings();
};

TEST_F(HarrierPlayTest, NoRightAnswerLosesWithoutShowingTheLocks)
{
    answer(false);
    answer(false);
    ASSERT_TRUE(game.runUntil([&] { return screen().isFinished(); }, 120'000));
    const GameResult& result = *screen().result();
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.grade, Grade::k_loss);
    EXPECT_TRUE(result.prizes.empty());
    EXPECT_EQ(result.figures, std::vector{0});
    EXPECT_FALSE(hasShownTheLocks());
    EXPECT_EQ(screen().paidAtOnce(), 0);
}

TEST_F(HarrierPlayTest, TheDudAloneFilesTheMiddleGradeOnceAndThePaymentStands)
{
    answer(true);
    takeKey(KeyRole::k_dud);
    answer(false);
    EXPECT_EQ(lineToTheLocks(), *screen().m_toLocksOneLine.text);
    EXPECT_EQ(carryKeys(), (std::vector{0, 1, 2}));
    const auto& tries = screen().m_tryLockLines;
    EXPECT_EQ(tryLines, (std::vector{*tries[0].text, *tries[1].text, *tries[2].text}));
    const GameResult& result = *screen().result();
    EXPECT_FALSE(result.won);
    EXPECT_EQ(result.grade, Grade::k_neutral);
    EXPECT_TRUE(result.prizes.empty());
    EXPECT_EQ(result.figures, std::vector{0});
    EXPECT_EQ(screen().paidAtOnce(), paid);
    EXPECT_EQ(winnings() - winningsBefore, paid);

    // The last line and the wait both step on: the result is filed once all the same.
    const FHandle<Profile> player = screen().activePlayer();
    const GameStatistics& figures = player->statistics(k_screenHarrier);
    EXPECT_TRUE(game.runUntil([&] { return figures.playCount() > 0; }, 60'000));
    game.runUntil([] { return false; }, 3000);
    EXPECT_EQ(figures.neutralCount, 1);
    EXPECT_EQ(figures.playCount(), 1);
}

TEST_F(HarrierPlayTest, TheHarrierKeyAfterTheDudWinsAllThreeWithAOneInTheFigures)
{
    answer(true);
    takeKey(KeyRole::k_harrier);
    answer(true);
    takeKey(KeyRole::k_dud);
    // The dud is tried first, in every lock; the harrier key opens lock 0 and then the big one.
    EXPECT_EQ(carryKeys(), (std::vector{0, 1, 2, 0, 2}));
    // Filed half a second into the line that names the three prizes, which goes on.
    EXPECT_TRUE(screen().dialogueBox()->isTyping());
    const GameResult& result = *screen().result();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.grade, Grade::k_win);
    EXPECT_EQ(result.prizes, prizes());
    EXPECT_EQ(result.prizes.back()->category, k_categoryCash);
    EXPECT_EQ(result.figures, std::vector{1});
    EXPECT_EQ(screen().paidAtOnce(), paid);
}

TEST_F(HarrierPlayTest, EachWonStampRisesIntoSightAndLeavesItsPrizesNameWhole)
{
    answer(true);
    takeKey(KeyRole::k_harrier);
    answer(false);
    // Each stamp waits its own height under its place and slides up into it in three quarters of a second.
    const auto slidesUp = [&](int lock) {
        const FWidget& stamp = wonStamp(static_cast<std::size_t>(lock));
        const FPoint home = wonStampHome(static_cast<std::size_t>(lock));
        const int below = stamp.getTop() - home.y;
        EXPECT_NEAR(below, stamp.getHeight(), stamp.getHeight() / 20 + 1) << lock;
        game.advance(375 - ApplicationDriver::k_frameMs);
        EXPECT_NEAR(stamp.getTop() - home.y, below / 2, below / 6 + 1) << lock;
        game.advance(375 + ApplicationDriver::k_frameMs);
        EXPECT_EQ(stamp.getPosition(), home) << lock;
    };
    EXPECT_EQ(carryKeys(slidesUp), (std::vector{0, 2}));
    game.advance(1000);
    for (std::size_t lock = 0; lock < k_harrierLocks; ++lock) {
        const FRect stamp = wonStamp(lock).screenRect();
        EXPECT_EQ(stamp.intersected(wonWindow(lock).screenRect()), stamp) << lock;
        EXPECT_TRUE(stamp.intersected(prizeName(lock).screenRect()).isEmpty()) << lock;
    }
}

TEST_F(HarrierPlayTest, TheSmallPrizeKeyFailsOnTheBigLockAndTheNextKeyStartsAtLockOne)
{
    answer(true);
    takeKey(KeyRole::k_smallPrize);
    answer(true);
    takeKey(KeyRole::k_bigPrize);
    EXPECT_EQ(lineToTheLocks(), *screen().m_toLocksTwoLine.text);

    ASSERT_TRUE(game.runUntil([&] { return isCarrying(); }, 120'000));
    // The carried key keeps one offset from the pointer wherever it goes.
    for (const FPoint pointer : {FPoint{300, 200}, FPoint{520, 410}}) {
        game.movePointer(pointer);
        EXPECT_EQ(pointer - carriedKey().getPosition(), (FPoint{64, 64})); // 40 % of its 160 by 160
    }
    const ProductRef small = prizes()[0];
    // The big prize's sum stands over its locker while a key is carried there, and goes with a key that does not fit.
    std::vector<bool> sumAfterBigLock;
    EXPECT_EQ(carryKeys([&](int lock) {
                  if (lock == k_harrierBigLock)
                      sumAfterBigLock.push_back(showsASum());
              }),
              (std::vector{0, 2, 1, 2}));
    EXPECT_EQ(sumAfterBigLock, (std::vector{false, true}));
    // The key that opened the small lock gets its extra try on the big one; the next key goes by the locks' own lines.
    const auto& tries = screen().m_tryLockLines;
    const auto& extra = screen().m_extraTryLines;
    ASSERT_EQ(tryLines.size(), 4U);
    EXPECT_EQ(tryLines[0], *tries[0].text);
    EXPECT_TRUE(tryLines[1] == *extra[0].text || tryLines[1] == *extra[1].text) << tryLines[1];
    EXPECT_EQ(tryLines[2], *tries[1].text);
    EXPECT_EQ(tryLines[3], *tries[2].text);
    // Filed half a second into the line that sums up, which goes on.
    EXPECT_TRUE(screen().dialogueBox()->isTyping());
    const GameResult& result = *screen().result();
    EXPECT_TRUE(result.won);
    EXPECT_EQ(result.prizes, (ProductList{small, prizes()[2]}));
    EXPECT_EQ(result.figures, std::vector{0});
    EXPECT_EQ(carriedKey().getRotation(), 225);
    // The last opening named the cash, and the last line the two prizes together.
    EXPECT_EQ(textOf(game.application().expandPlaceholders(makeText(L"{itemPrice}"))),
              formatAmount(static_cast<int>(prizes()[2]->price)));
    EXPECT_EQ(textOf(game.application().expandPlaceholders(makeText(L"{winnings}"))),
              formatAmount(static_cast<int>(small->price) + static_cast<int>(prizes()[2]->price)));
}

TEST_F(HarrierPlayTest, PointingAtABlinkingPriceOrTheLockInPlaySoundsTheHoverOnce)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosingPrice(); }, 120'000));
    EXPECT_EQ(heardOnPointingAt(game, priceButton(true), screen().m_hoverSound), 1);
    answer(true);
    takeKey(KeyRole::k_dud);
    answer(false);
    ASSERT_TRUE(game.runUntil([&] { return isCarrying(); }, 120'000));
    EXPECT_EQ(heardOnPointingAt(game, lockButton(0), screen().m_hoverSound), 1);
}

TEST_F(HarrierPlayTest, TheKeyTurnsWhereThePointerIsOnTheLockWhereverThePictureOfTheKeyReaches)
{
    answer(true);
    takeKey(KeyRole::k_dud);
    answer(false);
    ASSERT_TRUE(game.runUntil([&] { return isCarrying(); }, 120'000));
    // The dud goes first to the small prize.
    const FRect lock = lockButton(0).screenRect();
    const FPoint middle = lock.center();
    for (const FPoint beside : {FPoint{lock.left - 1, middle.y}, FPoint{lock.right, middle.y},
                                FPoint{middle.x, lock.top - 1}, FPoint{middle.x, lock.bottom}}) {
        game.click(beside);
        EXPECT_TRUE(isCarrying()) << beside.x << ", " << beside.y;
        EXPECT_FALSE(carriedKey().screenRect().intersected(lock).isEmpty()) << "the key lies over the lock";
    }
    game.click({lock.right - 1, lock.bottom - 1});
    EXPECT_FALSE(isCarrying());
}

TEST_F(HarrierPlayTest, TheLeftPairSlidesTheRightDigitThreeQuartersOfItsWidthAndTheRightPairTheLeftDigitAllOfIt)
{
    for (const bool right : {false, true}) {
        ASSERT_TRUE(game.runUntil([&] { return isChoosingPrice() || keysClickable(); }, 120'000));
        if (keysClickable())
            takeKey(KeyRole::k_dud);
        ASSERT_TRUE(game.runUntil([&] { return isChoosingPrice(); }, 120'000));
        const std::size_t item = round();
        const FLabel& moved = right ? *screen().m_leftDigits[item] : *screen().m_rightDigits[item];
        const FLabel& kept = right ? *screen().m_rightDigits[item] : *screen().m_leftDigits[item];
        const FPoint from = moved.getPosition();
        const FPoint keptAt = kept.getPosition();
        const int by = right ? moved.getWidth() : -(moved.getWidth() * 3 / 4);
        game.click(priceButton(right));
        game.advance(100);
        EXPECT_NEAR(moved.getLeft() - from.x, by / 2, std::abs(by) / 5) << right;
        game.advance(150);
        EXPECT_EQ(moved.getPosition(), (from + FPoint{by, 0})) << right;
        EXPECT_EQ(kept.getPosition(), keptAt) << right;
    }
}

TEST_F(HarrierPlayTest, APriceOrAKeyClickedWhileTheHintsReplayEndsThePauseAndCounts)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosingPrice(); }, 120'000));
    replayHints();
    ASSERT_TRUE(game.application().isPaused());
    answer(true);
    EXPECT_FALSE(isChoosingPrice());
    EXPECT_FALSE(game.application().isPaused());

    ASSERT_TRUE(game.runUntil([&] { return keysClickable(); }, 120'000));
    replayHints();
    ASSERT_TRUE(game.application().isPaused());
    takeKey(KeyRole::k_dud);
    EXPECT_FALSE(keysClickable());
    EXPECT_FALSE(game.application().isPaused());
}

TEST_F(HarrierPlayTest, AnOuterDigitTakesThePointerAndLightsItsPairTheMiddleOneAloneNothing)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosingPrice(); }, 120'000));
    const FRect strip = priceStrip().getRect();
    const FWidget& set = *priceStrip().getParent();
    const auto onScreen = [&](FPoint point) { return set.mapToScreen(point); };
    const int third = strip.width() / 3;
    const FPoint middle{strip.left + third + third / 2, strip.top + strip.height() / 2};
    const FWidget* hit = game.widgetAt(onScreen(middle));
    EXPECT_NE(hit, &priceButton(false));
    EXPECT_NE(hit, &priceButton(true));

    game.movePointer(onScreen({strip.left + third / 2, middle.y}));
    EXPECT_EQ(priceButton(false).getRect(), (FRect{strip.left, strip.top, strip.left + 2 * third, strip.bottom}));
    // The pair now covers the middle digit, and a click there takes the left pair.
    const bool leftIsReal = !price(0).realOnRight;
    game.click(onScreen(middle));
    EXPECT_FALSE(isChoosingPrice());
    ASSERT_TRUE(game.runUntil([&] { return keysClickable() || round() == 1; }, 120'000));
    EXPECT_EQ(keysClickable(), leftIsReal);
}

TEST_F(HarrierPlayTest, EveryKeyOnTheRackAnswersWhereverItIsSeen)
{
    constexpr int k_inset = 3;
    answer(true);
    ASSERT_TRUE(game.runUntil([&] { return keysClickable(); }, 60'000));
    for (std::size_t key = 0; key < k_harrierKeys; ++key) {
        for (const FPoint aim : aimsAt(keyOnRack(key).getRect(), k_inset)) {
            const FWidget* met = game.widgetAt(keyOnRack(key).mapToScreen(aim));
            EXPECT_TRUE(met && met->isWithin(keyButton(key))) << "key " << key << " at " << aim.x << ", " << aim.y;
        }
    }
    // Near the bottom of the middle key's bit.
    game.click(keyOnRack(2).mapToScreen(aimsAt(keyOnRack(2).getRect(), k_inset)[3]));
    EXPECT_FALSE(keysClickable());
    EXPECT_EQ(keysEarned(), 1);
}
class HarrierLanguageTest : public HarrierPlayTest, public testing::WithParamInterface<Language> {
protected:
    HarrierLanguageTest() : HarrierPlayTest({.language = GetParam()}) {}

    /// The strip of the item in play is read whole, and so is its picture.
    std::vector<const FWidget*> itemInPlay() const
    {
        const std::size_t item = std::min<std::size_t>(round(), k_harrierItems - 1);
        return {&priceStrip(), &smallProduct(item)};
    }
};

TEST_P(HarrierLanguageTest, EachHintLeavesWhatItAsksForTheDigitsAndTheItemInSight)
{
    // The price, and the key after a right one, for both items; then a lock for each key.
    for (std::size_t item = 0; item < k_harrierItems; ++item) {
        ASSERT_TRUE(game.runUntil([&] { return isChoosingPrice(); }, 120'000)) << item;
        ASSERT_EQ(screen().popups().size(), 1U);
        EXPECT_TRUE(hintsStandClear(screen(), {&priceButton(false), &priceButton(true)})) << item;
        EXPECT_TRUE(hintsLeaveWhole(screen(), itemInPlay())) << item;
        EXPECT_TRUE(hintsLeaveTheContestant(screen())) << item;
        answer(true);
        ASSERT_TRUE(game.runUntil([&] { return keysClickable(); }, 120'000)) << item;
        ASSERT_EQ(screen().popups().size(), 1U);
        std::vector<const FWidget*> keys;
        for (std::size_t key = 0; key < k_harrierKeys; ++key)
            if (!isKeyTaken(key))
                keys.push_back(&keyButton(key));
        EXPECT_TRUE(hintsStandClear(screen(), keys)) << item;
        EXPECT_TRUE(hintsLeaveWhole(screen(), itemInPlay())) << item;
        EXPECT_TRUE(hintsLeaveTheContestant(screen())) << item;
        takeKey(item == 0 ? KeyRole::k_smallPrize : KeyRole::k_middlePrize);
    }
    for (int tries = 0; tries < 2; ++tries) {
        ASSERT_TRUE(game.runUntil([&] { return isCarrying(); }, 120'000)) << tries;
        ASSERT_EQ(screen().popups().size(), 1U);
        const int lock = lockInPlay();
        EXPECT_TRUE(hintsStandClear(screen(), {&lockButton(lock)})) << lock;
        EXPECT_TRUE(hintsLeaveTheContestant(screen())) << lock;
        game.drag(carriedKey().getCenter(), lockButton(lock).mapToScreen(lockButton(lock).getCenter()));
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HarrierLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST_F(HarrierPlayTest, TheRealPriceRisesOneAndAHalfBackingsInHalfASecondAndGoesTwoSecondsAfterItStarted)
{
    ASSERT_TRUE(game.runUntil([&] { return isChoosingPrice(); }, 120'000));
    const std::size_t item = round();
    const bool realOnRight = price(item).realOnRight;
    const FWidget& backing = *screen().m_answerBackings[item];
    const FLabel& realSide = realOnRight ? *screen().m_answerRight[item] : *screen().m_answerLeft[item];
    const FLabel& otherSide = realOnRight ? *screen().m_answerLeft[item] : *screen().m_answerRight[item];
    const FLabel& middle = *screen().m_answerMiddle[item];
    const int rise = backing.getHeight() * 3 / 2;
    const std::array<const FWidget*, 3> rising{&backing, &realSide, &middle};
    std::array<FPoint, 3> from{};
    for (std::size_t part = 0; part < rising.size(); ++part)
        from[part] = rising[part]->getPosition();
    const FPoint otherFrom = otherSide.getPosition();

    game.click(priceButton(realOnRight));
    ASSERT_TRUE(game.runUntil([&] { return backing.getPosition() != from[0]; }, 2'000));
    const std::int64_t start = game.now() - ApplicationDriver::k_frameMs;
    game.advance(250 - ApplicationDriver::k_frameMs);
    for (std::size_t part = 0; part < rising.size(); ++part)
        EXPECT_NEAR(from[part].y - rising[part]->getTop(), rise / 2, rise / 6) << part;
    game.advance(300);
    for (std::size_t part = 0; part < rising.size(); ++part) {
        EXPECT_EQ(rising[part]->getPosition(), (from[part] - FPoint{0, rise})) << part;
        EXPECT_TRUE(rising[part]->isVisible()) << part;
    }
    EXPECT_EQ(otherSide.getPosition(), otherFrom);
    // Two seconds after the rise began, the strip goes, all of it.
    game.advance(static_cast<int>(start + 2000 - 2 * ApplicationDriver::k_frameMs - game.now()));
    EXPECT_TRUE(backing.isVisible());
    game.advance(3 * ApplicationDriver::k_frameMs);
    for (const FWidget* part : std::array<const FWidget*, 4>{&backing, &realSide, &middle, &otherSide})
        EXPECT_FALSE(part->isVisible());
}

TEST_F(HarrierPlayTest, APickedKeyFadesInHalfASecondWhileItGrowsForAWholeOne)
{
    answer(true);
    ASSERT_TRUE(game.runUntil([&] { return keysClickable(); }, 120'000));
    const FWidget& key = keyOnRack(0);
    const FSize home = key.getSize();
    const FSize target = screen().m_keyTarget->getSize();
    game.click(keyButton(0));
    game.advance(250);
    EXPECT_NEAR(key.getAlpha(), 128, 30);
    game.advance(260);
    EXPECT_EQ(key.getAlpha(), 0);
    EXPECT_NEAR(key.getWidth(), (home.width + target.width) / 2, std::abs(target.width - home.width) / 5 + 1);
    game.advance(500);
    EXPECT_EQ(key.getSize(), target);
}

TEST_F(HarrierPlayTest, TheCameraGoesToTheKeysAndBackInASecondAndToTheLocksInTwoQuicklyAtFirst)
{
    answer(true);
    expectViewMovesTo(game, screen(), 1, 1000, EasingCurve::k_easeOut);
    takeKey(KeyRole::k_dud);
    expectViewMovesTo(game, screen(), 0, 1000, EasingCurve::k_easeOut);
    answer(false);
    expectViewMovesTo(game, screen(), 2, 2000, EasingCurve::k_easeOut);
}
