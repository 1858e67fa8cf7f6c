#pragma once

#include "framework/ui/widgets/FButton.h"
#include "game/screen/FalsePrice.h"
#include "game_harness/GameRun.h"

/// Calls a price higher or lower than its false one, rightly or wrongly, with the mouse, then clicks once more where
/// the button was: a second click, which must count for nothing.
inline void clickPriceCall(GameRun& game, int price, int falsePrice, const FButton& higher, const FButton& lower,
                           bool right)
{
    const bool higherIsRight = isRightCall(PriceCall::k_higher, price, falsePrice);
    const std::optional<FPoint> point = game.findPointOn(higherIsRight == right ? higher : lower);
    if (!point)
        throw std::runtime_error("The call's button cannot be clicked");
    game.click(*point);
    game.click(*point);
}
