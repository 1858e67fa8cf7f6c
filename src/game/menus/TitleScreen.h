#pragma once

#include "bindings/TitleScreenBinding.h"
#include "framework/ui/effects/FTimer.h"

/// A way back to the splash screen, which it shows as soon as the game is running, or on a press.
class TitleScreen final : public TitleScreenBinding {
public:
    void onPrime() override { m_leaveArmed = false; }
    void onUpdate(int elapsedMs) override;
    void onPointerDown(const FPointerEvent& event) override;

private:
    void leave();

    FHandle<FTimer> m_leaveTimer = makeEffect<FTimer>();
    bool m_leaveArmed = false;
};
