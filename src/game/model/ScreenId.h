#pragma once

#include <cstddef>
#include <optional>

/// The game's screens. The id of a round or a pricing game is also its game type, under which results are filed.
enum ScreenId : int {
    k_screenGrandDial = 0,
    k_screenSummons,
    k_screenBiddersBench,
    k_screenBargainBar,

    k_screenKestrel = 4,
    k_screenHeron,
    k_screenMagpie,
    k_screenOsprey,
    k_screenPlover,
    k_screenWren,
    k_screenStarling,
    k_screenPuffin,
    k_screenAvocet,
    k_screenBittern,
    k_screenCurlew,
    k_screenSanderling,
    k_screenEgret,
    k_screenFinch,
    k_screenGodwit,
    k_screenHarrier,
    k_screenIbis,
    k_screenJacana,
    k_screenKittiwake,
    k_screenLapwing,
    k_screenMerlin,
    k_screenNightjar,
    k_screenOriole,
    k_screenPipit,
    k_screenQuail,
    k_screenRedstart,
    k_screenSiskin,
    k_screenTurnstone,
    k_screenWarbler,
    k_screenWhimbrel,

    k_screenTitle = 34,
    k_screenLoading,
    k_screenHub,
    k_screenGamePicker,
    k_screenResults,
    k_screenFinalFaceoff,
    k_screenSplash,
};

inline constexpr std::size_t k_pricingGameCount = 30;
/// The wheel, the bidding round, the final and the pricing games.
inline constexpr std::size_t k_gameTypeCount = 3 + k_pricingGameCount;

constexpr bool isPricingGame(ScreenId screen)
{
    return screen >= k_screenKestrel && screen <= k_screenWhimbrel;
}

/// The place of a game type in that order; none for a screen that is no game.
constexpr std::optional<std::size_t> gameTypeIndex(ScreenId screen)
{
    switch (screen) {
    case k_screenGrandDial: return 0;
    case k_screenBiddersBench: return 1;
    case k_screenFinalFaceoff: return 2;
    default: return isPricingGame(screen) ? std::optional<std::size_t>(3 + screen - k_screenKestrel) : std::nullopt;
    }
}
