#pragma once

#include "game/model/ScreenId.h"
#include "game/model/products/Product.h"

#include <array>
#include <optional>
#include <string_view>

/// A product script lists, for one game, sets of products that were chosen to play well together.
/// Its number is not the game's screen id.
enum ProductScript {
    k_scriptKestrel,
    k_scriptHeron,
    k_scriptMagpie,
    k_scriptOsprey,
    k_scriptPlover,
    k_scriptBiddersBench,
    k_scriptWren,
    k_scriptStarling,
    k_scriptPuffin,
    k_scriptAvocet,
    k_scriptBittern,
    k_scriptCurlew,
    k_scriptSanderling,
    k_scriptEgret,
    k_scriptFinch,
    k_scriptGodwit,
    k_scriptHarrier,
    k_scriptIbis,
    k_scriptJacana,
    k_scriptKittiwake,
    k_scriptLapwing,
    k_scriptMerlin,
    k_scriptNightjar,
    k_scriptOriole,
    k_scriptPipit,
    k_scriptQuail,
    k_scriptRedstart,
    k_scriptSiskin,
    k_scriptTurnstone,
    k_scriptWarbler,
    k_scriptFinale,
    k_scriptWhimbrel,
    k_scriptPrize4,
    k_scriptPrize5,
    k_scriptCount
};

inline constexpr std::array<std::string_view, k_scriptCount> k_scriptNames{
    "Kestrel", "Heron",     "Magpie",  "Osprey",     "Plover",   "BiddersBench", "Wren",   "Starling", "Puffin",
    "Avocet",  "Bittern",   "Curlew",  "Sanderling", "Egret",    "Finch",        "Godwit", "Harrier",  "Ibis",
    "Jacana",  "Kittiwake", "Lapwing", "Merlin",     "Nightjar", "Oriole",       "Pipit",  "Quail",    "Redstart",
    "Siskin",  "Turnstone", "Warbler", "Finale",     "Whimbrel", "Prize4",       "Prize5"};

/// Each entry of a script has two lines; a game uses either or both.
enum ScriptLine { k_linePrizes, k_lineItems, k_scriptLineCount };

/// Whether a game can be played with these products, in this order. Empty for a line that has no rule.
std::optional<bool> fitsScriptRule(ProductScript script, ScriptLine line, const ProductList& products);

/// Whether a game can use this product at all, whatever its price range.
bool fitsGameRule(ScreenId gameType, const Product& product);
