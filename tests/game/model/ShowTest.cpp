#include "game/model/GameLog.h"
#include "game/model/VLVOModel.h"
#include "support/Failures.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <numeric>
#include <set>

using namespace testing;

namespace {

const auto k_anyPricingGame = Truly(isPricingGame);
constexpr ScreenId k_bidding = k_screenBiddersBench, k_wheel = k_screenGrandDial, k_final = k_screenFinalFaceoff;

class ShowTest : public Test {
protected:
    ShowTest()
    {
        gameLog.setActive(false);
        CastFiles cast;
        for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
            cast.computerCharacters.push_back({.name = name});
        model.setCast(cast);
        model.setPricingGames({k_screenKestrel, k_screenHeron, k_screenMagpie, k_screenOsprey, k_screenPlover});
        model.roster().setCurrentProfile(human);
    }

    /// Stands in for the screens, from `screen` until the show ends. `outcomes` has a 'W' or an 'L' for each
    /// bidding round and each wheel.
    std::vector<ScreenId> play(ScreenId screen, std::string_view outcomes)
    {
        const auto wins = [&outcomes] { return std::exchange(outcomes, outcomes.substr(1)).front() == 'W'; };
        std::vector<ScreenId> screens;
        for (; screen != k_screenHub; screen = model.nextGamePhase()) {
            screens.push_back(screen);
            openings.push_back(show.opening);
            if (screen == k_bidding) {
                expectFourDifferentContestants();
                if (!(show.humanWonBidding = wins()) && show.strikesCount)
                    human->addStrike();
            } else if (screen == k_wheel) {
                model.setupGrandDialPlayers();
                EXPECT_THAT(show.grandDialPlayers, AllOf(SizeIs(3), Contains(human)));
                if (wins()) {
                    show.humanWonWheel = true;
                    model.addFinalist(human);
                }
            } else if (screen == k_final) {
                model.completeFinalists();
                EXPECT_THAT(show.finalists, AllOf(SizeIs(2), Contains(human).Times(1)));
                EXPECT_THAT(show.finalists, Each(AnyOfArray(show.contestants)));
                // The one who sat the wheel out waits there.
                EXPECT_THAT(show.finalists, Contains(Not(AnyOfArray(show.grandDialPlayers))));
            } else {
                show.activePlayer->addWinnings(100);
            }
        }
        return screens;
    }

    void expectFourDifferentContestants() const
    {
        std::set<std::wstring> names;
        for (const auto& contestant : show.contestants)
            names.insert(contestant->getName());
        EXPECT_THAT(names, AllOf(SizeIs(4), Contains(human->getName())));
    }

    FRandom random{1};
    ScriptPlayCounts playCounts;
    VLVOModel model{random, playCounts};
    Show& show = model.show();
    FHandle<Profile> human = model.roster().createProfile();
    std::vector<OpeningKind> openings;
};

} // namespace

TEST_F(ShowTest, ASeasonGoesOnUntilTheThirdLostBid)
{
    const auto screens = play(model.startSingleShow(), "WW"
                                                       "LL"
                                                       "LW"
                                                       "WL"
                                                       "WL"
                                                       "L");
    const auto game = k_anyPricingGame;
    EXPECT_THAT(screens, ElementsAre(k_bidding, game, k_wheel, k_final, k_bidding, game, k_wheel, k_bidding, game,
                                     k_wheel, k_final, k_bidding, game, k_wheel, k_bidding, game, k_wheel, k_bidding));
    EXPECT_THAT(std::set(screens.begin(), screens.end()), Contains(game).Times(5));
    EXPECT_EQ(openings.front(), OpeningKind::k_season);
    EXPECT_THAT(openings, Contains(Ne(OpeningKind::k_none)).Times(1));
    EXPECT_EQ(human->seasonWinnings(), 500);
    EXPECT_EQ(human->bestShow(), 100);

    EXPECT_EQ(model.resumeSingleShow(), k_bidding);
    EXPECT_EQ(human->strikes(), 0);
    EXPECT_EQ(human->seasonWinnings(), 0);
    EXPECT_EQ(human->lifetimeWinnings(), 500);
}

TEST_F(ShowTest, OneShowGivesSixTriesAndNoStrikes)
{
    EXPECT_THAT(play(model.startShow(), "LLLLLL"), ElementsAreArray(std::vector(6, k_bidding)));
    EXPECT_EQ(human->strikes(), 0);
    EXPECT_THAT(play(model.startShow(), "LWW"), ElementsAre(k_bidding, k_bidding, k_anyPricingGame, k_wheel, k_final));
    EXPECT_THAT(play(model.startShow(), "WL"), ElementsAre(k_bidding, k_anyPricingGame, k_wheel));
    EXPECT_THAT(openings, Contains(OpeningKind::k_oneShow).Times(3));
    EXPECT_EQ(human->showWinnings(), 100);
}

TEST_F(ShowTest, AnyRoundOrGameCanBePlayedAlone)
{
    for (const ScreenId screen : {k_bidding, k_wheel, k_final, k_screenWhimbrel})
        EXPECT_THAT(play(model.startMiniGame(screen), "L"), ElementsAre(screen));
    EXPECT_EQ(human->strikes(), 0);
    EXPECT_THAT(openings, Each(OpeningKind::k_none));
}

TEST_F(ShowTest, InMultiplayerTheLeaderWaitsInTheFinalWhileTheOthersSpin)
{
    for (const std::size_t count : {2, 3, 4}) {
        ProfileList players(count);
        std::ranges::generate(players, [this] { return model.roster().createProfile(); });
        ScreenId screen = model.startMultiShow(players);
        EXPECT_EQ(show.opening, count == 2 ? OpeningKind::k_duel : OpeningKind::k_multiplayer);

        std::set<ScreenId> played;
        for (const GameChoice& choice : show.gameChoices) {
            EXPECT_EQ(screen, k_bidding);
            model.setActivePlayer(players[1]);
            EXPECT_EQ(model.nextGamePhase(), k_screenGamePicker);
            show.nextPricingGame = choice.game;
            played.insert(model.nextGamePhase());
            show.activePlayer->addWinnings(100);
            screen = model.nextGamePhase();
        }
        EXPECT_THAT(played, AllOf(SizeIs(4), Each(k_anyPricingGame)));
        EXPECT_TRUE(screen == k_screenResults && show.showsInterimResults);

        if (count > 2) {
            EXPECT_EQ(model.nextGamePhase(), k_wheel);
            model.setupGrandDialPlayers();
            EXPECT_THAT(show.grandDialPlayers, AllOf(SizeIs(count - 1), Not(Contains(players[1]))));
            model.addFinalist(players.back());
        }
        EXPECT_EQ(model.nextGamePhase(), k_final);
        model.completeFinalists();
        // Two play the final as they sit, more with the leader first.
        EXPECT_THAT(show.finalists,
                    count == 2 ? ElementsAre(players[0], players[1]) : ElementsAre(players[1], players.back()));
        EXPECT_TRUE(model.nextGamePhase() == k_screenResults && !show.showsInterimResults);

        EXPECT_EQ(model.continueMultiShow(), k_bidding);
        EXPECT_EQ(show.contestants, players);
        EXPECT_EQ(players[1]->showWinnings(), 0);
    }
}

TEST_F(ShowTest, NoComputerCharacterSitsTwiceInAShowEvenWhenThereAreNoMoreThanTheSeats)
{
    CastFiles cast;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        cast.computerCharacters.push_back({.name = name});
    model.setCast(cast);
    for (int show = 0; show < 12; ++show) {
        model.startShow();
        expectFourDifferentContestants();
    }
}

TEST_F(ShowTest, TheNextShowBringsNeitherTheOpponentsNorThePricingGameOfTheShowBefore)
{
    CastFiles cast;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I"})
        cast.computerCharacters.push_back({.name = name});
    model.setCast(cast);
    std::set<std::wstring> opponentsBefore;
    ScreenId gameBefore = k_screenHub;
    for (int count = 0; count < 30; ++count) {
        const ScreenId game = play(model.startShow(), "WL").at(1);
        std::set<std::wstring> opponents;
        for (const auto& contestant : show.contestants)
            if (!contestant->isHuman())
                opponents.insert(contestant->getName());
        EXPECT_THAT(opponents, AllOf(SizeIs(3), Each(Not(AnyOfArray(opponentsBefore))))) << "show " << count;
        EXPECT_NE(game, gameBefore) << "show " << count;
        opponentsBefore = opponents;
        gameBefore = game;
    }
}

TEST(Deck, EachRoundDealsEveryCardOnceAndDoesNotOpenWithTheCardsThatEndedTheRoundBefore)
{
    constexpr int k_cards = 10;
    constexpr std::size_t k_spacing = 3;
    std::vector<int> cards(k_cards);
    std::iota(cards.begin(), cards.end(), 0);
    // Every seed of a range, so the rule is proved for each rather than seen to hold on the whole.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        FRandom random{seed};
        Deck<int> deck(cards, k_spacing);
        std::vector<int> before;
        for (int round = 0; round < 5; ++round) {
            std::vector<int> dealt(k_cards);
            std::ranges::generate(dealt, [&] { return deck.deal(random); });
            EXPECT_THAT(dealt, UnorderedElementsAreArray(cards)) << "seed " << seed;
            if (!before.empty()) {
                EXPECT_THAT(std::vector(dealt.begin(), dealt.begin() + k_spacing),
                            Each(Not(AnyOfArray(before.end() - k_spacing, before.end()))))
                    << "seed " << seed << ", round " << round;
            }
            before = dealt;
        }
    }
}

// Read back from the cast files, as the game loads them.
TEST(Unlocks, AWonGameUnlocksTheItemsOfItsOwnKindForTheWinnersSex)
{
    constexpr int k_kestrel = k_unlockFirstGameType + 3;
    const UnlockRecord hair{.kind = k_kestrel, .sex = Sex::k_male, .category = k_itemHairstyle, .item = 2};
    const UnlockRecord top{.kind = k_kestrel, .sex = Sex::k_female, .category = k_itemTop, .item = 1};
    const UnlockRecord shoes{.kind = k_kestrel + 1, .sex = Sex::k_male, .category = k_itemFootwear, .item = 5};
    const UnlockRecord nothing{.kind = k_kestrel, .sex = Sex::k_male, .category = static_cast<ItemCategory>(9)};
    CastFiles cast{.computerCharacters = std::vector<AvatarRecord>(4),
                   .presetLooks = std::vector<AvatarRecord>(CastFiles::k_presetCount),
                   .unlocks = {hair, top, shoes, nothing}};
    TestContext context;
    for (const auto& [name, text] : cast.write())
        context.addFile(std::string(name), text);

    FRandom random{1};
    ScriptPlayCounts playCounts;
    VLVOModel model{random, playCounts};
    model.setCast(CastFiles::load());
    EXPECT_THAT(model.findUnlock(k_screenKestrel, Sex::k_male), ElementsAre(hair));
    EXPECT_THAT(model.findUnlock(k_screenKestrel, Sex::k_female), ElementsAre(top));
    EXPECT_THAT(model.findUnlock(k_screenHeron, Sex::k_male), ElementsAre(shoes));
    EXPECT_THAT(model.findUnlock(k_screenHeron, Sex::k_female), IsEmpty());
}

TEST(CastFiles, AListTooShortToFillTheShowIsADamagedFile)
{
    for (const auto& [characters, guests, named] : {std::tuple{3, 12, "VLVO_AIs.xml"}, {4, 11, "VLVO_Guests.xml"}}) {
        CastFiles cast{.computerCharacters = std::vector<AvatarRecord>(characters),
                       .presetLooks = std::vector<AvatarRecord>(guests)};
        TestContext context;
        for (const auto& [name, text] : cast.write())
            context.addFile(std::string(name), text);
        EXPECT_THAT([] { CastFiles::load(); }, failsWith(named));
    }
}
