#pragma once

#include "bindings/Game_EgretScreenBinding.h"
#include "game/pricing/egret/EgretPutting.h"

/// Four products put in order of price, each one in order paying its price; then a putt for the grand prize.
class Game_EgretScreen final : public Game_EgretScreenBinding {
public:
    Game_EgretScreen();

private:
    friend class EgretPlayer;
    friend class EgretPutting;

    void startGame() override;
    void onUpdate(int elapsedMs) override;
    void onPointerDown(const FPointerEvent& event) override;

    /// When the putt's last line has been said.
    void fileResult();

    EgretPutting m_putting{*this};
};
