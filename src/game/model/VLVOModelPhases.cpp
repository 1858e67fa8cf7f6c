// The show states: how each way to play starts, what a state sets up on entry, and which state follows it.
//
//   Season       bidding, pricing game, wheel, final if the wheel was won; then the next show, until three strikes
//   One show     bidding until it is won, pricing game, wheel, final if the wheel was won
//   Multiplayer  four times bidding, picker and pricing game; standings; wheel for the second place in the final; final
//   Single game  that round or game

#include "game/model/GameLog.h"
#include "game/model/VLVOModel.h"

#include <ranges>

using enum VLVOModel::GamePhase;

namespace {

/// In the order of GamePhase.
constexpr std::string_view k_phaseNames[] = {
    "None",
    "Single_BiddersBench",
    "Single_PricingGame",
    "Single_GrandDial",
    "Single_FinalFaceoff",
    "Single_End",
    "Show_BiddersBench",
    "Show_PricingGame",
    "Show_GrandDial",
    "Show_FinalFaceoff",
    "Show_End",
    "Multi_BiddersBench",
    "Multi_GamePicker",
    "Multi_PricingGame",
    "Multi_Results",
    "Multi_GrandDial",
    "Multi_FinalFaceoff",
    "Multi_End",
    "MiniGame_Play",
    "MiniGame_End",
};
static_assert(std::size(k_phaseNames) == static_cast<std::size_t>(k_miniGameEnd) + 1);

} // namespace

ScreenId VLVOModel::startSingleShow()
{
    resetShow(ShowMode::k_season, {humanPlayer()});
    m_show.strikesCount = true;
    seatHumanAmongComputers();
    return begin(k_singleBiddersBench, OpeningKind::k_season);
}

ScreenId VLVOModel::resumeSingleShow()
{
    if (m_show.strikesCount && !humanPlayer()->isOut())
        return begin(startNextShowOfSeason(), OpeningKind::k_none);
    const ScreenId first = startSingleShow();
    m_show.opening = OpeningKind::k_none;
    return first;
}

ScreenId VLVOModel::startShow()
{
    resetShow(ShowMode::k_oneShow, {humanPlayer()});
    seatHumanAmongComputers();
    return begin(k_showBiddersBench, OpeningKind::k_oneShow);
}

ScreenId VLVOModel::resumeShow()
{
    const ScreenId first = startShow();
    m_show.opening = OpeningKind::k_none;
    return first;
}

ScreenId VLVOModel::startMultiShow(ProfileList players)
{
    FDebug::check(players.size() >= 2 && players.size() <= Show::k_seats,
                  "A multiplayer show takes two to four players");
    resetShow(ShowMode::k_multiplayer, std::move(players));
    drawGameChoices();
    return begin(k_multiBiddersBench, m_show.playerCount == 2 ? OpeningKind::k_duel : OpeningKind::k_multiplayer);
}

ScreenId VLVOModel::continueMultiShow()
{
    const ScreenId first = startMultiShow(m_show.contestants);
    m_show.opening = OpeningKind::k_none;
    return first;
}

ScreenId VLVOModel::startMiniGame(ScreenId game)
{
    resetShow(ShowMode::k_season, {humanPlayer()});
    m_show.isSingleGame = true;
    m_miniGame = game;
    seatHumanAmongComputers();
    addFinalist(humanPlayer());
    return begin(k_miniGamePlay, OpeningKind::k_none);
}

ScreenId VLVOModel::nextGamePhase()
{
    return begin(leave(), OpeningKind::k_none);
}

ScreenId VLVOModel::begin(GamePhase phase, OpeningKind opening)
{
    gameLog.write("////////// {} //////////", k_phaseNames[static_cast<int>(phase)]);
    m_show.opening = opening;
    m_phase = phase;
    return m_screen = enter(phase);
}

ScreenId VLVOModel::enter(GamePhase phase)
{
    switch (phase) {
    case k_singleBiddersBench:
    case k_showBiddersBench:
    case k_multiBiddersBench: m_show.humanWonBidding = false; return k_screenBiddersBench;

    case k_singlePricingGame:
    case k_showPricingGame: setActivePlayer(humanPlayer()); return m_pricingGames.deal(m_random);
    case k_multiGamePicker: return k_screenGamePicker;
    case k_multiPricingGame: return m_show.nextPricingGame;

    case k_singleGrandDial:
    case k_showGrandDial:
    case k_multiGrandDial: m_show.humanWonWheel = false; return k_screenGrandDial;

    case k_singleFinalFaceoff:
    case k_showFinalFaceoff:
    case k_multiFinalFaceoff: return k_screenFinalFaceoff;

    case k_multiResults:
    case k_multiEnd: m_show.showsInterimResults = phase == k_multiResults; return k_screenResults;

    case k_miniGamePlay: return m_miniGame;

    case k_singleEnd:
    case k_showEnd:
    case k_miniGameEnd:
    case k_none: break;
    }
    return k_screenHub;
}

VLVOModel::GamePhase VLVOModel::leave()
{
    switch (m_phase) {
    case k_singleBiddersBench: return humanPlayer()->isOut() ? k_singleEnd : k_singlePricingGame;
    case k_singlePricingGame: return k_singleGrandDial;
    case k_singleGrandDial: return m_show.humanWonWheel ? k_singleFinalFaceoff : startNextShowOfSeason();
    case k_singleFinalFaceoff: return startNextShowOfSeason();

    case k_showBiddersBench: return afterBiddingInOneShow();
    case k_showPricingGame: return k_showGrandDial;
    case k_showGrandDial: return m_show.humanWonWheel ? k_showFinalFaceoff : k_showEnd;
    case k_showFinalFaceoff: return k_showEnd;

    case k_multiBiddersBench: return k_multiGamePicker;
    case k_multiGamePicker: return k_multiPricingGame;
    case k_multiPricingGame:
        return ++m_show.biddingRound < Show::k_multiplayerRounds ? k_multiBiddersBench : k_multiResults;
    case k_multiResults: return afterInterimResults();
    case k_multiGrandDial: return k_multiFinalFaceoff;
    case k_multiFinalFaceoff: return k_multiEnd;

    case k_miniGamePlay: return k_miniGameEnd;

    case k_singleEnd:
    case k_showEnd:
    case k_multiEnd:
    case k_miniGameEnd:
    case k_none: break;
    }
    return k_none;
}

VLVOModel::GamePhase VLVOModel::startNextShowOfSeason()
{
    humanPlayer()->startShow();
    m_show.grandDialPlayers.clear();
    m_show.finalists.clear();
    seatHumanAmongComputers();
    return k_singleBiddersBench;
}

VLVOModel::GamePhase VLVOModel::afterBiddingInOneShow()
{
    if (m_show.humanWonBidding)
        return k_showPricingGame;
    return ++m_show.biddingRound < Show::k_biddingTries ? k_showBiddersBench : k_showEnd;
}

VLVOModel::GamePhase VLVOModel::afterInterimResults()
{
    // Two both play the final, which takes them as they sit: the one ahead decides first, and of two level the later
    // seat, whom the standings crowned.
    if (m_show.playerCount == 2)
        return k_multiFinalFaceoff;
    // Among equals the standings put the later seat first.
    addFinalist(*std::ranges::max_element(m_show.contestants | std::views::reverse, {}, &Profile::showWinnings));
    return k_multiGrandDial;
}
