#include "game/rounds/bidding/BiddersBenchScreen.h"

#include "game/avatar/Avatar.h"
#include "game/model/GameLog.h"
#include "game/rounds/bidding/BiddersBenchCrowdStageWidget.h"
#include "game/screen/ProductWidget.h"
#include "game/widgets/DigitDisplay.h"
#include "game/widgets/MessagePopup.h"
#include "game_harness/GameRun.h"
#include "game_harness/Hints.h"
#include "support/Changes.h"

#include <gmock/gmock.h>

#include <set>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

/// One round of bidding, played by the test.
struct BenchRound {
    explicit BenchRound(GameRun::Options options = {}) : game(options) {}

    /// Among friends every bid is the test's own.
    void startWithFriends()
    {
        game.model().startMultiShow({first, second});
        start();
    }

    void start()
    {
        game.model().show().opening = OpeningKind::k_none;
        screen = &dynamic_cast<BiddersBenchScreen&>(game.show(k_screenBiddersBench));
        price = childOf<ProductWidget>(*screen->m_prizeFrame).product()->roundedPrice();
    }

    void bid(int amount)
    {
        ASSERT_TRUE(game.runUntil([&] { return screen->m_bidPanel->isVisible(); }, 60'000));
        game.run([&] { childOf<DigitDisplay>(*screen->m_bidPanel).setValue(amount); });
        game.click(*screen->m_confirm);
    }

    std::wstring hostSays()
    {
        game.runUntil([&] { return !screen->dialogueBox()->isTyping(); });
        return std::wstring(screen->dialogueBox()->typedText());
    }

    /// What the desk of a seat reads.
    std::wstring deskShows(std::size_t seat) const
    {
        std::wstring shown;
        for (std::size_t place = 0; place < 4; ++place)
            shown += textOf(screen->m_deskDigits[seat * 4 + place]->getText());
        return shown;
    }

    /// Whether the last thing that the host says in the round is one of these lines, as it stands when said.
    bool endsWithOneOf(std::span<const SpokenLine> lines)
    {
        bool isOneOf = false;
        game.runUntil(
            [&] {
                const std::wstring_view said = screen->dialogueBox()->typedText();
                if (!said.empty())
                    isOneOf = std::ranges::any_of(lines, [&](const SpokenLine& line) {
                        return said == textOf(game.application().expandPlaceholders(line.text));
                    });
                return screen->isFinished();
            },
            60'000);
        return isOneOf;
    }

    GameResult result()
    {
        game.runUntil([&] { return screen->isFinished(); }, 60'000);
        return screen->result().value();
    }

    GameRun game;
    FHandle<Profile> first = game.model().roster().createProfile();
    FHandle<Profile> second = game.model().roster().createProfile();
    BiddersBenchScreen* screen = nullptr;
    int price = 0;
};

struct BiddersBench : BenchRound, testing::Test {};

} // namespace

TEST_F(BiddersBench, RefusesBadBidsAndHoldsARebidBelowTheLowest)
{
    startWithFriends();
    bid(0);
    EXPECT_THAT(hostSays(), HasSubstr(L"$1"));
    bid(price + 1);
    bid(price + 1);
    EXPECT_THAT(hostSays(), HasSubstr(L"taken"));
    bid(9999);
    EXPECT_THAT(hostSays(), HasSubstr(L"under " + formatAmount(price + 1)));

    // The other way round now, and an empty bid says no bound that the rebid's lower one belies.
    bid(0);
    EXPECT_THAT(hostSays(), AllOf(HasSubstr(L"$1"), Not(HasSubstr(L"$9,999"))));
    bid(price + 1);
    EXPECT_THAT(hostSays(), HasSubstr(L"less than " + formatAmount(price + 1)));
    bid(price - 60);
    bid(1);
    EXPECT_EQ(result().player, second);
    EXPECT_EQ(result().total(), price);
    EXPECT_THAT(game.model().show().biddingRanking, ElementsAre(second, first));
    EXPECT_EQ(game.model().show().activePlayer, second);
    EXPECT_EQ(game.model().show().firstBidder, 1u);
}

TEST_F(BiddersBench, AnExactBidPaysThePrizeAndTheBonusIntoTheSave)
{
    game.model().startShow();
    start();
    bid(price);
    const std::wstring exactLine(textOf(screen->m_exactBidLine.text));
    bool isExactBidSaid = false;
    game.runUntil(
        [&] {
            isExactBidSaid |= screen->dialogueBox()->typedText() == exactLine;
            return screen->isFinished();
        },
        60'000);
    EXPECT_TRUE(isExactBidSaid);
    EXPECT_EQ(result().grade, Grade::k_win);
    ASSERT_TRUE(game.runUntil([&] { return isPricingGame(game.model().currentScreen()); }, 60'000));

    game.application().loadStep(VLVOOnlineUserInterface::k_loadProfiles);
    const Profile& saved = *game.model().roster().currentProfile();
    EXPECT_EQ(saved.lifetimeWinnings(), price + 500);
    EXPECT_EQ(saved.statistics(k_screenBiddersBench).exactBidCount, 1);
}

/// Fifty dollars under is still close; a friend's win is a win however far under it is.
TEST(BiddersBenchOutcome, GradesTheWinByHowCloseItIsButNotAmongFriends)
{
    const struct {
        bool amongFriends;
        int under;
        Grade grade;
        int closeness;
    } cases[] = {
        {false, 50, Grade::k_win, 1},
        {false, 51, Grade::k_neutral, 0},
        {true, 51, Grade::k_win, 0},
        // Among friends only an exact bid is marked.
        {true, 50, Grade::k_win, 0},
    };
    for (const auto& [amongFriends, under, grade, closeness] : cases) {
        SCOPED_TRACE(testing::Message() << amongFriends << " " << under);
        BenchRound round;
        if (amongFriends) {
            round.startWithFriends();
        } else {
            round.game.model().startShow();
            round.start();
        }
        round.bid(round.price - under);
        if (amongFriends)
            round.bid(round.price + 1);
        const GameResult result = round.result();
        EXPECT_TRUE(result.won);
        EXPECT_EQ(result.grade, grade);
        EXPECT_EQ(result.figures, std::vector{closeness});
        EXPECT_TRUE(result.cash.empty());
        EXPECT_TRUE(round.game.model().show().humanWonBidding);
    }
}

TEST(BiddersBenchLog, NamesEachFriendsTurnBeforeTheFirstBidAndOnlyAmongFriends)
{
    for (const bool amongFriends : {false, true}) {
        BenchRound round;
        std::vector<std::string> lines;
        setLogOutput([&](std::string_view line) {
            // Without the time at its end.
            if (line.starts_with("Multiplayer #") || line.starts_with("BiddersBenchScreen::nextBid"))
                lines.emplace_back(line.substr(0, line.rfind(" [")));
        });
        gameLog.setActive(true);
        VLVOModel& model = round.game.model();
        amongFriends ? model.startMultiShow({round.first, round.second, model.roster().createProfile()})
                     : model.startShow();
        round.start();
        round.game.runUntil([&] { return !lines.empty() && lines.back().starts_with("BiddersBench"); }, 60'000);
        setLogOutput({});
        gameLog.setActive(false);

        std::vector<std::string> expected;
        if (amongFriends)
            expected = {"Multiplayer #0 is Player0", "Multiplayer #1 is Player1", "Multiplayer #2 is Player2"};
        expected.emplace_back("BiddersBenchScreen::nextBid");
        EXPECT_EQ(lines, expected) << amongFriends;
    }
}

TEST_F(BiddersBench, AComputerWinIsTheHumansLossAndTheWinnerBidsFirstNextTime)
{
    game.model().startSingleShow();
    start();
    bid(1);
    EXPECT_TRUE(endsWithOneOf({&screen->m_computerWinsLine, 1}));
    const GameResult lost = result();
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.grade, Grade::k_loss);
    EXPECT_EQ(lost.player, game.model().humanPlayer());
    EXPECT_TRUE(lost.prizes.empty());
    const Show& show = game.model().show();
    EXPECT_FALSE(show.humanWonBidding);
    EXPECT_FALSE(show.contestants.at(show.firstBidder)->isHuman());
    EXPECT_EQ(show.activePlayer, game.model().humanPlayer());
}

TEST_F(BiddersBench, AStrayConfirmDoesNotBidForAComputer)
{
    game.model().startShow();
    ProfileList& seats = game.model().show().contestants;
    std::swap(*std::ranges::find(seats, game.model().humanPlayer()), seats.front());
    start();
    bid(1);
    game.run([&] {
        childOf<DigitDisplay>(*screen->m_bidPanel).setValue(price);
        screen->m_bidPanel->setVisible(true);
    });
    game.click(*screen->m_confirm);

    game.runUntil([&] { return screen->m_priceBoard->isVisible(); }, 60'000);
    for (std::size_t seat = 1; seat < Show::k_seats; ++seat)
        EXPECT_NE(std::stoi(deskShows(seat)), price);
}

TEST_F(BiddersBench, ADeskShowsAllFourDigitsOfABid)
{
    startWithFriends();
    bid(5);
    // Two friends stand at the middle desks.
    EXPECT_EQ(deskShows(1), L"0005");
    bid(450);
    EXPECT_EQ(deskShows(2), L"0450");
    EXPECT_EQ(deskShows(0), L"");
}

TEST(BiddersBenchDesks, OnlyTheDesksThatSomebodyStandsAtShowADisplayAndAName)
{
    const std::vector<std::pair<std::size_t, std::vector<bool>>> cases{
        {2, {false, true, true, false}}, {3, {true, true, true, false}}, {4, {true, true, true, true}}};
    for (const auto& [friends, dressed] : cases) {
        BenchRound round;
        ProfileList players{round.first, round.second};
        while (players.size() < friends)
            players.push_back(round.game.model().roster().createProfile());
        round.game.model().startMultiShow(players);
        round.start();
        std::vector<bool> shown;
        for (const FHandle<FImage>& face : round.screen->m_deskFaces)
            shown.push_back(face->isVisible());
        EXPECT_EQ(shown, dressed) << friends;
    }
}

TEST_F(BiddersBench, TheBidInputHumsOnceEachTimeThePointerComesOntoItButNotInAPause)
{
    startWithFriends();
    ASSERT_TRUE(game.runUntil([&] { return screen->m_bidPanel->isVisible(); }, 60'000));
    const auto& input = childOf<DigitDisplay>(*screen->m_bidPanel);
    const FPoint onInput = input.mapToScreen(input.getRect().center());
    const auto lastEffect = [&] { return game.application().sound().lastEffect(); };
    // A sound that no pointer plays, to tell what comes after it.
    const auto playMark = [&] { game.run([&] { game.application().sound().playSoundEffect(screen->m_bidSound); }); };
    const FPoint away{10, 10};

    game.movePointer(away);
    for (int visit = 0; visit < 2; ++visit) {
        playMark();
        game.movePointer(onInput);
        EXPECT_EQ(lastEffect(), screen->m_hoverSound) << visit;
        playMark();
        game.movePointer(onInput + FPoint{3, 0});
        EXPECT_EQ(lastEffect(), screen->m_bidSound) << visit;
        game.movePointer(away);
    }

    // While the hints are replayed the game is paused; the first move onto the input after that hums.
    game.click(*screen->m_replayPopups);
    game.advance(500);
    ASSERT_TRUE(game.application().isPaused());
    playMark();
    game.movePointer(onInput);
    EXPECT_EQ(lastEffect(), screen->m_bidSound);
    game.click(away);
    ASSERT_FALSE(game.application().isPaused());
    game.movePointer(onInput);
    EXPECT_EQ(lastEffect(), screen->m_hoverSound);
}

/// The advice for a player who has bid before waits for a press on the stage; the presses that pause and resume the
/// game are not it.
TEST_F(BiddersBench, TheAdviceWaitsThroughAPauseForAPressOfItsOwn)
{
    game.model().humanPlayer()->addGameResult({.gameType = k_screenBiddersBench, .player = game.model().humanPlayer()});
    game.model().startShow();
    start();
    const auto advice = [&] {
        return std::ranges::any_of(screen->children(), [](const FHandle<FWidget>& child) {
            return dynamic_cast<const MessagePopup*>(child.get()) && child->isVisible();
        });
    };
    ASSERT_TRUE(game.runUntil(advice, 20'000));
    game.run([&] { screen->pauseGame(); });
    game.advance(300);
    game.click(*screen->m_resumeButton);
    game.advance(300);
    EXPECT_TRUE(advice());
    game.click({400, 5});
    game.advance(300);
    EXPECT_FALSE(advice());
}

TEST_F(BiddersBench, APressOnADigitWhileTheHintsReplayBothEndsThemAndTurnsTheDigit)
{
    startWithFriends();
    ASSERT_TRUE(game.runUntil([&] { return screen->m_bidPanel->isVisible(); }, 60'000));
    game.click(*screen->m_replayPopups);
    game.advance(500);
    ASSERT_TRUE(game.application().isPaused());

    const auto& display = childOf<DigitDisplay>(*screen->m_bidPanel);
    const FWidget& slot = display.slot(0);
    game.click(slot.mapToScreen(slot.getCenter() - FPoint{0, slot.getHeight() / 4}));
    EXPECT_EQ(display.digit(0), 1);
    EXPECT_FALSE(game.application().isPaused());
    EXPECT_FALSE(game.application().flags().popupsReplaying);
}

TEST(BiddersBenchStage, StandsTwoToFourOnTheirMarkersAndNobodyElse)
{
    GameRun game;
    const auto placesFor = [&](std::size_t count) {
        const auto stage = makeHandle<BiddersBenchCrowdStageWidget>();
        std::vector<float> places;
        game.run([&] {
            stage->createScene();
            for (std::size_t slot = 0; slot < count; ++slot)
                stage->createAvatar(slot, AvatarRecord::defaultLook());
            stage->placeAvatars(count);
        });
        game.frame();
        for (std::size_t slot = 0; slot < count; ++slot)
            places.push_back(stage->avatar(slot)->rootMatrix().translation().x);
        return places;
    };
    const std::vector<float> four = placesFor(4);
    EXPECT_EQ(std::set(four.begin(), four.end()).size(), 4u);
    EXPECT_THAT(placesFor(3), ElementsAre(four[0], four[1], four[2]));
    // Two stand in the middle.
    EXPECT_THAT(placesFor(2), ElementsAre(four[1], four[2]));
    for (const std::size_t count : {1, 5})
        EXPECT_THAT(placesFor(count), testing::Each(0.f)) << count;
}

/// What the bench shows of each contestant, the rest of the picture left as it is.
TEST(BiddersBenchStage, EachContestantIsDrawnAboveTheDeskOfTheirSeatAndNowhereElse)
{
    const std::vector<std::pair<std::size_t, std::vector<bool>>> cases{
        {2, {false, true, true, false}}, {3, {true, true, true, false}}, {4, {true, true, true, true}}};
    for (const auto& [friends, standing] : cases) {
        SCOPED_TRACE(friends);
        BenchRound round({.pictures = true});
        ProfileList players{round.first, round.second};
        while (players.size() < friends)
            players.push_back(round.game.model().roster().createProfile());
        round.game.model().startMultiShow(players);
        round.start();
        round.game.advance(3000);
        const Bitmap with = round.game.takePicture();
        round.game.run([&] {
            for (std::size_t slot = 0; slot < friends; ++slot)
                round.screen->m_crowdStage->avatar(slot)->hide();
        });
        const Bitmap without = round.game.takePicture();

        // Pixels that the figures drew, above the desks, by the desk of their column; the last count is for the gaps.
        const auto& desks = round.screen->m_deskFaces;
        std::vector<int> drawn(desks.size() + 1);
        for (int x = 0; x < with.size.width; ++x) {
            const auto desk = std::ranges::find_if(desks, [&](const FHandle<FImage>& face) {
                return x >= face->screenRect().left && x < face->screenRect().right;
            });
            for (int y = 0; y < desks[0]->screenRect().top; ++y)
                drawn[desk - desks.begin()] += with.at(x, y) != without.at(x, y);
        }
        for (std::size_t seat = 0; seat < desks.size(); ++seat) {
            const FRect desk = desks[seat]->screenRect();
            if (standing[seat])
                EXPECT_GT(drawn[seat], desk.width() * desk.top / 20) << seat;
            else
                EXPECT_EQ(drawn[seat], 0) << seat;
        }
        EXPECT_EQ(drawn.back(), 0);
    }
}

TEST_F(BiddersBench, TheWinnerSmilesForThreeSecondsAndThePriceFollowsHalfASecondLater)
{
    startWithFriends();
    bid(price - 60);
    bid(price + 1);
    const std::vector<const ContestantWidget*> bench = childrenOf<ContestantWidget>(*screen->m_nameTags);
    ASSERT_EQ(bench.size(), 2u);
    const ContestantWidget& winner = *bench[0];
    ASSERT_TRUE(game.runUntil([&] { return winner.mood() == k_moodWinSmall; }, 60'000));
    EXPECT_EQ(bench[1]->mood(), k_moodLoseSmall);
    const auto smiled = game.now();

    ASSERT_TRUE(game.runUntil([&] { return screen->m_priceBoard->isVisible(); }));
    EXPECT_NEAR(game.now() - smiled, 500, 20);
    ASSERT_TRUE(game.runUntil([&] { return winner.mood() != k_moodWinSmall; }));
    EXPECT_NEAR(game.now() - smiled, 3000, 20);
    EXPECT_EQ(winner.mood(), k_moodIdle);
    EXPECT_EQ(bench[1]->mood(), k_moodIdle);

    EXPECT_TRUE(endsWithOneOf(screen->m_humanWinsLines));
}

/// The bench cheers the prize, idles while it is told, thinks with its name up over its desk while bidding, waits on
/// the outcome together, with every name down again, and then smiles or sulks.
TEST_F(BiddersBench, EachBiddersMoodAndNameFollowTheRound)
{
    startWithFriends();
    const std::vector<const ContestantWidget*> bench = childrenOf<ContestantWidget>(*screen->m_nameTags);
    ASSERT_EQ(bench.size(), 2u);
    std::array<std::vector<Mood>, 2> moods;
    std::array<bool, 2> nameUpWhileThinking{};
    std::array<bool, 2> nameSeenOnceThePriceIsUp{};
    const auto nameIsUp = [&](std::size_t bidder) {
        return bench[bidder]->namePlate().getPosition() != bench[bidder]->namePlateHome();
    };
    const auto watch = [&] {
        for (std::size_t bidder = 0; bidder < bench.size(); ++bidder) {
            const ContestantWidget& contestant = *bench[bidder];
            noteChange(moods[bidder], contestant.mood());
            nameUpWhileThinking[bidder] |= contestant.mood() == k_moodThink && nameIsUp(bidder);
            nameSeenOnceThePriceIsUp[bidder] |= screen->m_priceBoard->isVisible() && contestant.namePlate().isVisible();
        }
        return false;
    };
    for (const int amount : {price - 60, price + 1}) {
        game.runUntil([&] { return watch() || screen->m_bidPanel->isVisible(); }, 60'000);
        bid(amount);
    }
    game.runUntil([&] { return watch() || screen->m_priceBoard->isVisible(); }, 60'000);
    game.runUntil([&] { return watch() || bench[0]->mood() == k_moodIdle; }, 60'000);
    EXPECT_THAT(moods[0], ElementsAre(k_moodIdle, k_moodClap, k_moodIdle, k_moodThink, k_moodIdle, k_moodAnticipation,
                                      k_moodWinSmall, k_moodIdle));
    // The last bid is waited on at once.
    EXPECT_THAT(moods[1], ElementsAre(k_moodIdle, k_moodClap, k_moodIdle, k_moodThink, k_moodAnticipation,
                                      k_moodLoseSmall, k_moodIdle));
    EXPECT_EQ(nameUpWhileThinking, (std::array{true, true}));
    EXPECT_EQ(nameSeenOnceThePriceIsUp, (std::array{false, false}));
}

TEST_F(BiddersBench, AComputersBidComesUpADigitEveryFifthOfASecondFromTheThousands)
{
    game.model().startShow();
    Show& show = game.model().show();
    // A computer bids first.
    const std::size_t human =
        std::ranges::find(show.contestants, game.model().humanPlayer()) - show.contestants.begin();
    show.firstBidder = (human + 1) % Show::k_seats;
    start();
    const std::size_t desk = show.firstBidder;
    ASSERT_TRUE(game.runUntil([&] { return deskShows(desk).size() == 1; }, 60'000));
    const auto first = game.now();
    for (std::size_t digits = 2; digits <= 4; ++digits) {
        ASSERT_TRUE(game.runUntil([&] { return deskShows(desk).size() == digits; }));
        EXPECT_NEAR(game.now() - first, (digits - 1) * 200, GameRun::k_frameMs) << digits;
    }
}

TEST(BiddersBenchHints, TheReplayedHintsLeaveTheBidsOnTheOtherDesksInSight)
{
    for (const Language language : {Language::k_english, Language::k_french}) {
        GameRun game({.language = language});
        ProfileList friends;
        for (std::size_t seat = 0; seat < Show::k_seats; ++seat)
            friends.push_back(game.model().roster().createProfile());
        game.model().startMultiShow(friends);
        game.model().show().opening = OpeningKind::k_none;
        auto& screen = dynamic_cast<BiddersBenchScreen&>(game.show(k_screenBiddersBench));
        auto& input = childOf<DigitDisplay>(*screen.m_bidPanel);

        for (int turn = 0; turn < int(Show::k_seats); ++turn) {
            ASSERT_TRUE(game.runUntil([&] { return screen.m_bidPanel->isVisible(); }, 60'000));
            game.click(*screen.m_replayPopups);
            game.advance(2500);
            std::vector<std::pair<FRect, std::string>> bids;
            for (std::size_t digit = 0; digit < screen.m_deskDigits.size(); ++digit)
                if (!screen.m_bidPanel->screenRect().contains(screen.m_deskDigits[digit]->screenRect().center()))
                    bids.emplace_back(screen.m_deskDigits[digit]->screenRect(), "digit " + std::to_string(digit));
            ASSERT_EQ(bids.size(), 12u);
            EXPECT_TRUE(hintsLeaveRects(screen, bids)) << turn << " " << int(language);
            EXPECT_TRUE(hintsStandClear(screen, {screen.m_confirm.get(), &input})) << turn << " " << int(language);

            game.click(FPoint{400, 250});
            game.run([&] { input.setValue(1000 + turn * 111); });
            game.click(*screen.m_confirm);
        }
    }
}
