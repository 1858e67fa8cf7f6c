#include "framework/core/FLog.h"
#include "framework/core/FRandom.h"
#include "game/pricing/warbler/Game_WarblerScreen.h"
#include "game/widgets/BlinkingButton.h"
#include "game_harness/Aims.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "game_harness/Motions.h"

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Digits = std::array<int, WarblerSong::k_places>;

/// Every song that a few hundred draws sing for that price.
std::vector<WarblerSong> songsFor(float price)
{
    std::vector<WarblerSong> songs;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        FRandom random(seed);
        songs.push_back(singWarbler(price, random));
    }
    return songs;
}

} // namespace

TEST(WarblerTest, OnlyTakingOutTheExtraDigitLeavesThePrice)
{
    for (const float price : {1234.f, 4551.f, 9000.f, 7777.f, 1010.f, 2499.99f}) {
        const int dollars = static_cast<int>(price);
        std::set<int> places;
        for (const WarblerSong& song : songsFor(price)) {
            places.insert(song.extraPlace);
            EXPECT_EQ(song.price(), dollars);
            for (int place = WarblerSong::k_firstChoice; place <= WarblerSong::k_lastChoice; ++place)
                EXPECT_EQ(song.priceWithout(place) == dollars, song.isExtra(place)) << price << " at " << place;
        }
        // With the hundreds equal to the tens, the extra digit always goes between them.
        const std::set<int> expected =
            dollars / 100 % 10 == dollars / 10 % 10 ? std::set<int>{2} : std::set<int>{1, 2, 3};
        EXPECT_EQ(places, expected) << price;
    }
}

TEST(WarblerTest, TheExtraDigitStandsBetweenTheRealOnes)
{
    std::set<int> extras;
    for (const WarblerSong& song : songsFor(4551)) {
        const Digits shown = song.shownDigits();
        EXPECT_EQ(shown, (Digits{4, 5, song.extraDigit, 5, 1}));
        EXPECT_NE(song.extraDigit, 5);
        extras.insert(song.extraDigit);
    }
    EXPECT_EQ(extras.size(), 9U);

    // 1234 is never sung as 12234 nor as 12334.
    for (const WarblerSong& song : songsFor(1234)) {
        const Digits shown = song.shownDigits();
        EXPECT_NE(shown, (Digits{1, 2, 2, 3, 4}));
        EXPECT_NE(shown, (Digits{1, 2, 3, 3, 4}));
    }
}

TEST(WarblerTest, OnlyAPriceOfFourWholeDigitsCanBeSung)
{
    FRandom random(1);
    EXPECT_THROW(singWarbler(999.99f, random), std::invalid_argument);
    EXPECT_THROW(singWarbler(10000, random), std::invalid_argument);
    EXPECT_EQ(singWarbler(9999.99f, random).price(), 9999);
}

/// Plays the real screen with a song that the test chooses.
class WarblerPlayTest : public testing::Test {
protected:
    void start(const WarblerSong& song)
    {
        screen = nullptr;
        game.reset();
        game = std::make_unique<GameRun>(options);
        screen = &game->show<Game_WarblerScreen>(game->model().startMiniGame(k_screenWarbler));
        game->run([&] {
            screen->m_song = song;
            screen->showSong();
        });
        ASSERT_TRUE(game->runUntil([&] { return screen->m_choosing; }, 120'000));
    }

    void takeOut(int place) const { game->click(screen->m_digitGlows[place - 1]->button()); }
    const FWidget& tile(int place) const { return *screen->m_tiles[place]; }
    const FWidget& hintMark() const { return *screen->m_hintAnchor; }
    const FButton& digitButton(int place) const { return screen->m_digitGlows[place - 1]->button(); }
    /// The place whose digit the pointer would take out there, given in the row's coordinates.
    std::optional<int> placeAt(FPoint aim) const
    {
        const FWidget* met = game->widgetAt(tile(0).mapToScreen(aim));
        for (int place = WarblerSong::k_firstChoice; place <= WarblerSong::k_lastChoice; ++place)
            if (met && met->isWithin(screen->m_digitGlows[place - 1]->button()))
                return place;
        return std::nullopt;
    }

    const GameResult& result() const { return resultOf(*game, *screen); }

    std::optional<int> taken() const { return screen->m_taken; }
    ProductRef prize() const { return screen->m_prizeProduct; }
    FPoint digitAt(int place) const { return screen->m_digits[place]->getPosition(); }
    bool isDigitShown(int place) const { return screen->m_digits[place]->isVisible(); }
    FPoint home(int place) const { return screen->m_digitHomes[place]; }
    FPoint sign() const { return screen->m_sign->getPosition(); }
    const FText& truePrice() const { return screen->m_truePrice->getText(); }
    std::wstring_view typed() const { return screen->dialogueBox()->typedText(); }
    int elapsed() const { return screen->elapsedMs(); }

    GameRun::Options options;
    std::unique_ptr<GameRun> game;
    Game_WarblerScreen* screen = nullptr;
};

TEST_F(WarblerPlayTest, TheDigitsBeforeTheOneTakenOutCloseUpAndTheSignFollows)
{
    // 3,482 sung as 34872 or 34827.
    const struct {
        int extraPlace;
        int taken;
        bool won;
    } k_plays[] = {{3, 3, true}, {3, 1, false}, {1, 1, true}, {2, 3, false}};
    for (const auto& play : k_plays) {
        WarblerSong song{.priceDigits = {3, 4, 8, 2}, .extraPlace = play.extraPlace, .extraDigit = 7};
        start(song);
        const FPoint signHome = sign();
        takeOut(play.taken);
        // A second choice changes nothing.
        takeOut(play.taken == 1 ? 2 : 1);
        EXPECT_EQ(taken(), play.taken);

        // The verdict comes 1200 ms after the curtains have parted.
        const FRect parted = screen->m_curtainLeft->getRect();
        ASSERT_TRUE(game->runUntil([&] { return screen->m_curtains[0]->getRect() == parted; }, 60'000));
        const int partedAt = elapsed();
        ASSERT_TRUE(game->runUntil([&] { return screen->result().has_value(); }, 10'000));
        EXPECT_NEAR(elapsed() - partedAt, 1200, 2 * ApplicationDriver::k_frameMs);

        const GameResult& filed = result();
        EXPECT_EQ(filed.won, play.won) << play.taken;
        EXPECT_EQ(filed.grade, play.won ? Grade::k_neutral : Grade::k_loss);
        if (play.won)
            EXPECT_THAT(filed.prizes, ElementsAre(prize()));
        else
            EXPECT_THAT(filed.prizes, IsEmpty());
        EXPECT_THAT(filed.cash, IsEmpty());
        EXPECT_EQ(filed.player, screen->activePlayer());
        // A loss is filed as the host begins to say so, and the game ends once it has been said.
        if (!play.won) {
            const std::wstring_view lost = textOf(screen->m_lostLine.text);
            EXPECT_TRUE(lost.starts_with(typed()) && typed().size() < lost.size());
            EXPECT_FALSE(screen->isFinished());
            ASSERT_TRUE(game->runUntil([&] { return screen->isFinished(); }, 20'000));
            EXPECT_EQ(typed(), lost);
        }

        EXPECT_FALSE(isDigitShown(play.taken));
        for (int place = 0; place < WarblerSong::k_places; ++place) {
            if (place != play.taken) {
                EXPECT_EQ(digitAt(place), home(place < play.taken ? place + 1 : place)) << place;
            }
        }
        // One place right, where the first digit stood.
        EXPECT_EQ(sign(), home(0));
        EXPECT_EQ(sign().x - signHome.x, home(1).x - home(0).x);
        EXPECT_EQ(textOf(truePrice()), formatAmount(3482));
    }
}

TEST_F(WarblerPlayTest, ThePrizesWholeDollarsAreLoggedAsItIsSetUp)
{
    game = std::make_unique<GameRun>(GameRun::Options{.quiet = false});
    std::vector<std::string> lines;
    setLogOutput([&](std::string_view line) { lines.emplace_back(line); });
    screen = &game->show<Game_WarblerScreen>(game->model().startMiniGame(k_screenWarbler));
    setLogOutput({});
    const std::string expected = "PRIZEE   " + std::to_string(prize()->priceInCents() / 100) + " ";
    EXPECT_EQ(std::ranges::count_if(lines, [&](const std::string& line) { return line.starts_with(expected); }), 1);
}

TEST_F(WarblerPlayTest, EachMiddleDigitAnswersWhereverItsTileIsSeenAndTheOuterOnesNowhere)
{
    constexpr int k_inset = 5; // the tiles have round corners
    start({.priceDigits = {3, 4, 8, 2}, .extraPlace = 2, .extraDigit = 7});
    for (int place = 0; place < WarblerSong::k_places; ++place) {
        const bool choice = place >= WarblerSong::k_firstChoice && place <= WarblerSong::k_lastChoice;
        for (const FPoint aim : aimsAt(tile(place).getRect(), k_inset))
            EXPECT_EQ(placeAt(aim), choice ? std::optional(place) : std::nullopt)
                << "place " << place << " at " << aim.x << ", " << aim.y;
    }
    // Near the top left corner of the extra digit's tile.
    game->click(tile(2).mapToScreen(aimsAt(tile(2).getRect(), k_inset)[5]));
    EXPECT_EQ(taken(), 2);
}
class WarblerLanguageTest : public WarblerPlayTest, public testing::WithParamInterface<Language> {
protected:
    WarblerLanguageTest() { options.language = GetParam(); }
};

TEST_P(WarblerLanguageTest, TheChoiceHintStandsWhereItsTailMeetsItsMarkInTheCloseViewClearOfTheDigits)
{
    start({.priceDigits = {3, 4, 8, 2}, .extraPlace = 2, .extraDigit = 7});
    // The camera comes close while the digits are offered; the bubble comes once it stands there.
    ASSERT_TRUE(game->runUntil([&] { return !screen->popups().empty(); }, 5000));
    game->advance(1000);
    ASSERT_EQ(screen->popups().size(), 1U);
    const FWidget& mark = hintMark();
    EXPECT_NEAR(screen->popups()[0]->getRect().left, mark.mapToScreen(mark.getPosition()).x, 1);
    EXPECT_TRUE(hintsStandClear(*screen, {&digitButton(1), &digitButton(2), &digitButton(3)}));
    std::vector<const FWidget*> tiles;
    for (int place = 0; place < 5; ++place)
        tiles.push_back(&tile(place));
    EXPECT_TRUE(hintsLeaveWhole(*screen, tiles));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WarblerLanguageTest, testing::Values(Language::k_english, Language::k_french));

TEST_F(WarblerPlayTest, TheDigitTakenOutGoesInSevenTenthsAndTheSignFollowsInAsLongEachToItsSound)
{
    start(WarblerSong{.priceDigits = {3, 4, 8, 2}, .extraPlace = 3, .extraDigit = 7});
    const FPoint exit = screen->m_exitSpot->getPosition();
    takeOut(1);
    EXPECT_EQ(game->application().sound().lastEffect(), screen->m_pluckSound);
    expectMovesTo(*game, tile(1), exit, 700, 0);
    const FWidget& plate = *screen->m_sign;
    const FPoint from = plate.getPosition();
    ASSERT_TRUE(game->runUntil([&] { return plate.getPosition() != from; }, 20'000));
    EXPECT_EQ(game->application().sound().lastEffect(), screen->m_closingSound);
    expectMotion(*game, plate, {from, exit, 700});
}

TEST_F(WarblerPlayTest, TheCurtainLiftsInSevenTenthsToItsSoundAndPartsInAsLong)
{
    constexpr int k_frame = ApplicationDriver::k_frameMs;
    start(WarblerSong{.priceDigits = {3, 4, 8, 2}, .extraPlace = 3, .extraDigit = 7});
    takeOut(1);
    const FWidget& curtain = *screen->m_curtains[0];
    const FRect down = curtain.getRect();
    const FRect lifted = screen->m_curtainLifted->getRect();
    ASSERT_TRUE(game->runUntil([&] { return curtain.getRect() != down; }, 20'000)) << "it never lifted";
    EXPECT_EQ(game->application().sound().lastEffect(), screen->m_curtainSound);
    const int start = elapsed() - k_frame;
    game->advance(350 - k_frame);
    EXPECT_NEAR(curtain.getRect().top, (down.top + lifted.top) / 2, std::abs(lifted.top - down.top) / 8 + 1);
    ASSERT_TRUE(game->runUntil([&] { return curtain.getRect() == lifted; }, 2000)) << "it never stood lifted";
    EXPECT_NEAR(elapsed() - start, 700, k_frame);
    const FRect parted = screen->m_curtainLeft->getRect();
    ASSERT_TRUE(game->runUntil([&] { return curtain.getRect() == parted; }, 2000)) << "it never parted";
    EXPECT_NEAR(elapsed() - start, 1400, 2 * k_frame);
}

TEST_F(WarblerPlayTest, TheCameraClosesOnTheDigitsInSevenTenthsOfASecondQuicklyAtFirst)
{
    game = std::make_unique<GameRun>(options);
    screen = &game->show<Game_WarblerScreen>(game->model().startMiniGame(k_screenWarbler));
    expectViewMovesTo(*game, *screen, 1, 700, EasingCurve::k_easeOut, 120'000);
}
