#include "framework/ui/screen/FScreen.h"
#include "robot/Player.h"
#include "robot/players/AvocetPlayer.h"
#include "robot/players/BargainBarPlayer.h"
#include "robot/players/BiddersBenchPlayer.h"
#include "robot/players/BitternPlayer.h"
#include "robot/players/CurlewPlayer.h"
#include "robot/players/EgretPlayer.h"
#include "robot/players/FinalFaceoffPlayer.h"
#include "robot/players/FinchPlayer.h"
#include "robot/players/GamePickerPlayer.h"
#include "robot/players/GodwitPlayer.h"
#include "robot/players/GrandDial3DPlayer.h"
#include "robot/players/HarrierPlayer.h"
#include "robot/players/HeronPlayer.h"
#include "robot/players/HubPlayer.h"
#include "robot/players/IbisPlayer.h"
#include "robot/players/JacanaPlayer.h"
#include "robot/players/KestrelPlayer.h"
#include "robot/players/KittiwakePlayer.h"
#include "robot/players/LapwingPlayer.h"
#include "robot/players/MagpiePlayer.h"
#include "robot/players/MerlinPlayer.h"
#include "robot/players/NightjarPlayer.h"
#include "robot/players/OriolePlayer.h"
#include "robot/players/OspreyPlayer.h"
#include "robot/players/PipitPlayer.h"
#include "robot/players/PloverPlayer.h"
#include "robot/players/PuffinPlayer.h"
#include "robot/players/QuailPlayer.h"
#include "robot/players/RedstartPlayer.h"
#include "robot/players/ResultsPlayer.h"
#include "robot/players/SanderlingPlayer.h"
#include "robot/players/SiskinPlayer.h"
#include "robot/players/StarlingPlayer.h"
#include "robot/players/SummonsPlayer.h"
#include "robot/players/TurnstonePlayer.h"
#include "robot/players/WarblerPlayer.h"
#include "robot/players/WhimbrelPlayer.h"
#include "robot/players/WrenPlayer.h"

#include <map>

namespace {

using Maker = std::unique_ptr<Player> (*)(Robot&, FScreen&);

/// A player names the class of its screen as `Screen`.
template <class ScreenPlayer>
std::unique_ptr<Player> make(Robot& robot, FScreen& screen)
{
    return std::make_unique<ScreenPlayer>(robot, dynamic_cast<typename ScreenPlayer::Screen&>(screen));
}

const std::map<ScreenId, Maker> k_players = {
    // Menus
    {k_screenHub, make<HubPlayer>},
    {k_screenGamePicker, make<GamePickerPlayer>},

    // Rounds
    {k_screenBargainBar, make<BargainBarPlayer>},
    {k_screenFinalFaceoff, make<FinalFaceoffPlayer>},
    {k_screenGrandDial, make<GrandDial3DPlayer>},
    {k_screenSummons, make<SummonsPlayer>},
    {k_screenBiddersBench, make<BiddersBenchPlayer>},
    {k_screenResults, make<ResultsPlayer>},

    // Pricing games
    {k_screenKestrel, make<KestrelPlayer>},
    {k_screenHeron, make<HeronPlayer>},
    {k_screenMagpie, make<MagpiePlayer>},
    {k_screenOsprey, make<OspreyPlayer>},
    {k_screenPlover, make<PloverPlayer>},
    {k_screenWren, make<WrenPlayer>},
    {k_screenStarling, make<StarlingPlayer>},
    {k_screenPuffin, make<PuffinPlayer>},
    {k_screenAvocet, make<AvocetPlayer>},
    {k_screenBittern, make<BitternPlayer>},
    {k_screenCurlew, make<CurlewPlayer>},
    {k_screenSanderling, make<SanderlingPlayer>},
    {k_screenFinch, make<FinchPlayer>},
    {k_screenGodwit, make<GodwitPlayer>},
    {k_screenEgret, make<EgretPlayer>},
    {k_screenHarrier, make<HarrierPlayer>},
    {k_screenIbis, make<IbisPlayer>},
    {k_screenJacana, make<JacanaPlayer>},
    {k_screenKittiwake, make<KittiwakePlayer>},
    {k_screenMerlin, make<MerlinPlayer>},
    {k_screenNightjar, make<NightjarPlayer>},
    {k_screenPipit, make<PipitPlayer>},
    {k_screenQuail, make<QuailPlayer>},
    {k_screenRedstart, make<RedstartPlayer>},
    {k_screenSiskin, make<SiskinPlayer>},
    {k_screenTurnstone, make<TurnstonePlayer>},
    {k_screenWarbler, make<WarblerPlayer>},
    {k_screenWhimbrel, make<WhimbrelPlayer>},
    {k_screenLapwing, make<LapwingPlayer>},
    {k_screenOriole, make<OriolePlayer>},
};

} // namespace

std::unique_ptr<Player> makePlayer(ScreenId id, Robot& robot, FScreen& screen)
{
    const auto found = k_players.find(id);
    return found == k_players.end() ? std::make_unique<Player>(robot) : found->second(robot, screen);
}
