#pragma once

#include "bindings/BargainBarScreenBinding.h"

/// The bargain bar: a set and a welcome, but no game. No show leads here, and only the pause menu leads away.
class BargainBarScreen final : public BargainBarScreenBinding {
    friend class BargainBarPlayer;

    void startGame() override;
};
