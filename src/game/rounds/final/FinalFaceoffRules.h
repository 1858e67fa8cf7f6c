#pragma once

#include "framework/core/FMessageTable.h"
#include "game/model/products/Product.h"

#include <optional>
#include <string>

class FRandom;
class ProductDatabase;

/// The most that the five digits of a stand can show.
inline constexpr int k_greatestFinalBid = 99'999;

/// A bid, and the value of the package that it is for.
struct FinalBid {
    /// Negative when the bid is over.
    int difference() const { return value - amount; }
    bool isOver() const { return amount > value; }
    /// Near enough to be noted in the winner's statistics.
    bool isClose() const { return !isOver() && difference() <= 1000; }

    int amount = 0;
    int value = 0;
};

struct FinalVerdict {
    bool isTie() const { return wins[0] && wins[1]; }

    std::array<bool, 2> wins{};
    bool bothPackages = false;
};

/// Six products: two packages of three. A package is worth the price of its first.
ProductList drawPackages(ProductDatabase& database);

bool computerKeepsPackage(FRandom& random);
/// The computer's bid. It knows the rival's only when it bids second.
int guessAI(int value, const std::optional<FinalBid>& rival, FRandom& random);

/// The closer bid that is not over wins, and takes both packages when it is no more than $250 under.
FinalVerdict computeResult(const std::array<FinalBid, 2>& bids);

/// What the six places of a stand show: five for the number, padded on the left ('0' or '_'), and the dollar sign
/// before them in English or after them in French. Without a value the five are blank.
std::string standText(Language language, std::optional<int> value, char padding);
