#pragma once

#include "game/model/players/Profile.h"

enum class ShowMode {
    k_season = 0, ///< Also one round or game played alone.
    k_oneShow = 2,
    k_multiplayer = 3,
};

enum class OpeningKind {
    k_season = 0,
    k_duel = 2,
    k_multiplayer = 3,
    k_oneShow = 4,
    k_none = 5, ///< The show is already under way.
};

/// One of the pricing games that a multiplayer show offers.
struct GameChoice {
    ScreenId game = k_screenKestrel;
    bool used = false;
};

/// Where the show stands. Screens read it and note their outcomes in it; the show states decide by it what is next.
struct Show {
    static constexpr std::size_t k_seats = 4;
    static constexpr int k_biddingTries = 6;
    static constexpr int k_multiplayerRounds = 4;

    ShowMode mode = ShowMode::k_season;
    bool isSingleGame = false;
    /// True in a season only.
    bool strikesCount = false;
    /// The call-down resumes the show instead of starting one.
    bool inProgress = false;
    OpeningKind opening = OpeningKind::k_none;

    /// In seat order.
    ProfileList contestants;
    /// Who plays the current screen.
    FHandle<Profile> activePlayer;

    /// Counted from 0.
    int biddingRound = 0;
    /// The seat that won the last bidding round. Outside a season it opens the next.
    std::size_t firstBidder = 0;
    bool humanWonBidding = false;
    /// The humans of each multiplayer bidding round, best bid first.
    ProfileList biddingRanking;

    /// In turn order.
    ProfileList grandDialPlayers;
    bool humanWonWheel = false;
    bool afterWheel = false;
    ProfileList finalists;

    bool isSeasonRecord = false;
    bool showsInterimResults = false;

    std::size_t playerCount = 0;
    std::array<GameChoice, k_multiplayerRounds> gameChoices;
    ScreenId nextPricingGame = k_screenKestrel;
};
