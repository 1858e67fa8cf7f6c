#pragma once

#include "game/model/products/Product.h"

#include <optional>
#include <string>

class FRandom;
class ProductDatabase;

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
int GuessAI(int value, const std::optional<FinalBid>& rival, FRandom& random); // NOLINT(readability-identifier-naming)

/// The closer bid that is not over wins, and takes both packages when it is no more than $250 under.
FinalVerdict computeResult(const std::array<FinalBid, 2>& bids);

/// What a stand shows: the number, padded on the left to six places ('0' or '_') and longer only when it needs more.
/// Without a value, eight blanks, enough to clear any stand.
std::string standText(std::optional<int> value, char padding);
