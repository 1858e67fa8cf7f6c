#include "framework/core/Hash.h"
#include "framework/ui/screen/FUiFactory.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game/menus/GamePickerScreen.h"
#include "game/menus/LoadingScreen.h"
#include "game/menus/SplashScreen.h"
#include "game/menus/TitleScreen.h"
#include "game/menus/hub/HubScreen.h"
#include "game/pricing/avocet/Game_AvocetScreen.h"
#include "game/pricing/bittern/Game_BitternScreen.h"
#include "game/pricing/curlew/Game_CurlewScreen.h"
#include "game/pricing/egret/Game_EgretScreen.h"
#include "game/pricing/finch/Game_FinchScreen.h"
#include "game/pricing/godwit/Game_GodwitScreen.h"
#include "game/pricing/harrier/Game_HarrierScreen.h"
#include "game/pricing/heron/Game_HeronScreen.h"
#include "game/pricing/ibis/Game_IbisScreen.h"
#include "game/pricing/jacana/Game_JacanaScreen.h"
#include "game/pricing/kestrel/Game_KestrelScreen.h"
#include "game/pricing/kittiwake/Game_KittiwakeScreen.h"
#include "game/pricing/lapwing/Game_LapwingScreen.h"
#include "game/pricing/magpie/Game_MagpieScreen.h"
#include "game/pricing/merlin/Game_MerlinScreen.h"
#include "game/pricing/nightjar/Game_NightjarScreen.h"
#include "game/pricing/oriole/Game_OrioleScreen.h"
#include "game/pricing/osprey/Game_OspreyScreen.h"
#include "game/pricing/pipit/Game_PipitScreen.h"
#include "game/pricing/plover/Game_PloverScreen.h"
#include "game/pricing/puffin/Game_PuffinScreen.h"
#include "game/pricing/quail/Game_QuailScreen.h"
#include "game/pricing/redstart/Game_RedstartScreen.h"
#include "game/pricing/sanderling/Game_SanderlingScreen.h"
#include "game/pricing/siskin/Game_SiskinScreen.h"
#include "game/pricing/starling/Game_StarlingScreen.h"
#include "game/pricing/turnstone/Game_TurnstoneScreen.h"
#include "game/pricing/warbler/Game_WarblerScreen.h"
#include "game/pricing/whimbrel/Game_WhimbrelScreen.h"
#include "game/pricing/wren/Game_WrenScreen.h"
#include "game/rounds/bargain/BargainBarScreen.h"
#include "game/rounds/bidding/BiddersBenchScreen.h"
#include "game/rounds/final/FinalFaceoffScreen.h"
#include "game/rounds/final/FinaleStageWidget.h"
#include "game/rounds/granddial/GrandDial3DScreen.h"
#include "game/rounds/granddial/GrandDialStageWidget.h"
#include "game/rounds/results/ResultsScreen.h"
#include "game/rounds/summons/Summons3DScreen.h"
#include "game/setup/Setup.h"
#include "game/widgets/AutoFontLabel.h"

void registerScreens(FUiFactory& factory)
{
    // Menus
    factory.addScreen<LoadingScreen>(k_screenLoading);
    factory.addScreen<SplashScreen>(k_screenSplash);
    factory.addScreen<TitleScreen>(k_screenTitle);
    factory.addScreen<HubScreen>(k_screenHub);
    factory.addScreen<GamePickerScreen>(k_screenGamePicker);

    // Rounds
    factory.addScreen<BargainBarScreen>(k_screenBargainBar);
    factory.addScreen<FinalFaceoffScreen>(k_screenFinalFaceoff);
    factory.addScreen<GrandDial3DScreen>(k_screenGrandDial);
    factory.addScreen<Summons3DScreen>(k_screenSummons);
    factory.addScreen<BiddersBenchScreen>(k_screenBiddersBench);
    factory.addScreen<ResultsScreen>(k_screenResults);

    // Pricing games. Shows deal from those that are here.
    factory.addScreen<Game_KestrelScreen>(k_screenKestrel);
    factory.addScreen<Game_HeronScreen>(k_screenHeron);
    factory.addScreen<Game_MagpieScreen>(k_screenMagpie);
    factory.addScreen<Game_OspreyScreen>(k_screenOsprey);
    factory.addScreen<Game_PloverScreen>(k_screenPlover);
    factory.addScreen<Game_WrenScreen>(k_screenWren);
    factory.addScreen<Game_StarlingScreen>(k_screenStarling);
    factory.addScreen<Game_PuffinScreen>(k_screenPuffin);
    factory.addScreen<Game_AvocetScreen>(k_screenAvocet);
    factory.addScreen<Game_BitternScreen>(k_screenBittern);
    factory.addScreen<Game_CurlewScreen>(k_screenCurlew);
    factory.addScreen<Game_SanderlingScreen>(k_screenSanderling);
    factory.addScreen<Game_FinchScreen>(k_screenFinch);
    factory.addScreen<Game_GodwitScreen>(k_screenGodwit);
    factory.addScreen<Game_EgretScreen>(k_screenEgret);
    factory.addScreen<Game_HarrierScreen>(k_screenHarrier);
    factory.addScreen<Game_IbisScreen>(k_screenIbis);
    factory.addScreen<Game_JacanaScreen>(k_screenJacana);
    factory.addScreen<Game_KittiwakeScreen>(k_screenKittiwake);
    factory.addScreen<Game_MerlinScreen>(k_screenMerlin);
    factory.addScreen<Game_NightjarScreen>(k_screenNightjar);
    factory.addScreen<Game_PipitScreen>(k_screenPipit);
    factory.addScreen<Game_QuailScreen>(k_screenQuail);
    factory.addScreen<Game_RedstartScreen>(k_screenRedstart);
    factory.addScreen<Game_SiskinScreen>(k_screenSiskin);
    factory.addScreen<Game_TurnstoneScreen>(k_screenTurnstone);
    factory.addScreen<Game_WarblerScreen>(k_screenWarbler);
    factory.addScreen<Game_WhimbrelScreen>(k_screenWhimbrel);
    factory.addScreen<Game_LapwingScreen>(k_screenLapwing);
    factory.addScreen<Game_OrioleScreen>(k_screenOriole);
}

void registerWidgets(FUiFactory& factory)
{
    factory.addWidget<AvatarSceneWidget>(AvatarSceneWidget::k_typeHash);
    factory.addWidget<FinaleStageWidget>(FinaleStageWidget::k_typeHash);
    factory.addWidget<GrandDialStageWidget>(GrandDialStageWidget::k_typeHash);
    factory.addWidget<SummonsStageWidget>(SummonsStageWidget::k_typeHash);
    factory.addWidget<BiddersBenchCrowdStageWidget>(BiddersBenchCrowdStageWidget::k_typeHash);
    factory.addWidget<BiddersBenchFrontStageWidget>(BiddersBenchFrontStageWidget::k_typeHash);
    factory.addWidget<AutoFontLabel>(nameKey("AutoFontLabel"));
    factory.addWidget<MenuButtonList>(MenuButtonList::k_typeHash);
    factory.addWidget<LabelButtonList>(nameKey("LabelButtonList"));
    factory.addWidget<EntryField>(nameKey("EntryField"));
    factory.addWidget<ScrollingTextList>(nameKey("ScrollingTextList"));
}
