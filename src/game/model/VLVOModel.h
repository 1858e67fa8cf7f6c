#pragma once

#include "game/model/players/Roster.h"
#include "game/model/products/ProductDatabase.h"
#include "game/model/show/Deck.h"
#include "game/model/show/Show.h"

/// The game without its screens: the players, the products, and the chain of states that a show walks through.
///
/// Starting a show, and `nextGamePhase` after each screen, answer with the screen to show.
class VLVOModel {
public:
    /// The show states. VLVOModelPhases.cpp tells what each does and what follows it.
    enum class GamePhase {
        k_none,
        k_singleBiddersBench,
        k_singlePricingGame,
        k_singleGrandDial,
        k_singleFinalFaceoff,
        k_singleEnd,
        k_showBiddersBench,
        k_showPricingGame,
        k_showGrandDial,
        k_showFinalFaceoff,
        k_showEnd,
        k_multiBiddersBench,
        k_multiGamePicker,
        k_multiPricingGame,
        k_multiResults,
        k_multiGrandDial,
        k_multiFinalFaceoff,
        k_multiEnd,
        k_miniGamePlay,
        k_miniGameEnd,
    };

    VLVOModel(FRandom& random, ScriptPlayCounts& playCounts);

    ProductDatabase& products() { return m_products; }
    Roster& roster() { return m_roster; }
    Show& show() { return m_show; }
    const Show& show() const { return m_show; }

    void setCast(CastFiles cast);
    /// The pricing games that shows may deal.
    void setPricingGames(std::vector<ScreenId> games);

    /// The player of a season, a show or a single game: the roster's current profile.
    const FHandle<Profile>& humanPlayer() const { return m_roster.currentProfile(); }
    void setActivePlayer(FHandle<Profile> player) { m_show.activePlayer = std::move(player); }

    AvatarRecord presetLook(std::size_t number) const { return m_cast.presetLooks.at(number); }
    std::vector<UnlockRecord> unlocksOfKind(int kind, Sex sex) const;
    /// What winning a round or game unlocks.
    std::vector<UnlockRecord> findUnlock(ScreenId gameType, Sex sex) const;

    /// A season.
    ScreenId startSingleShow();
    /// The season's next show; after three strikes, a new season.
    ScreenId resumeSingleShow();
    /// One show.
    ScreenId startShow();
    ScreenId resumeShow();
    /// The players are given in turn order.
    ScreenId startMultiShow(ProfileList players);
    /// Another show with the same players.
    ScreenId continueMultiShow();
    /// One round or pricing game.
    ScreenId startMiniGame(ScreenId game);

    /// Leaves the current state for the one that follows it; the hub when none does.
    ScreenId nextGamePhase();
    GamePhase currentPhase() const { return m_phase; }
    ScreenId currentScreen() const { return m_screen; }

    /// Lists those who spin the wheel. Whoever has won most spins last.
    void setupGrandDialPlayers();
    void addFinalist(const FHandle<Profile>& player);
    /// Makes the finalists up to two.
    void completeFinalists();

private:
    void resetShow(ShowMode mode, ProfileList humans);
    void seatHumanAmongComputers();
    FHandle<Profile> drawComputerContestant();
    void drawGameChoices();

    ScreenId begin(GamePhase phase, OpeningKind opening);
    ScreenId enter(GamePhase phase);
    GamePhase leave();
    GamePhase startNextShowOfSeason();
    GamePhase afterBiddingInOneShow();
    GamePhase afterInterimResults();

    FRandom& m_random;
    ProductDatabase m_products;
    Roster m_roster;
    CastFiles m_cast;
    Deck<ScreenId> m_pricingGames;
    Deck<AvatarRecord> m_characters;

    Show m_show;
    GamePhase m_phase = GamePhase::k_none;
    ScreenId m_screen = k_screenHub;
    ScreenId m_miniGame = k_screenHub;
};
