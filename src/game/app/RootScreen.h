#pragma once

#include "bindings/Bank077Binding.h"

/// The base of every screen of the game.
class RootScreen : public Bank077Binding {
public:
    /// A pointer that leaves the window is still over whatever it was over.
    void onPointerLeaveChecked(int /*pointer*/) override {}
};
