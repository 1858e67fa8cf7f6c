#pragma once

#include "bindings/Game_NightjarScreenBinding.h"
#include "game/pricing/nightjar/NightjarFall.h"
#include "game/pricing/nightjar/NightjarRules.h"

#include <optional>

/// A prize whose four-digit price hides in a row of nine blocks on a counter. Each push of the ram moves the row one
/// place to the right, and from the fifth push on the end block falls off into a crate. After four pushes the player
/// may stop, and after nine the game stops by itself: the last four blocks on the counter must read the price.
class Game_NightjarScreen final : public Game_NightjarScreenBinding {
public:
    Game_NightjarScreen();

private:
    friend class NightjarPlayer;
    friend class NightjarPlayTest;

    void startGame() override;
    void onUpdate(int elapsedMs) override;
    /// The block in the air, one frame on; the step of its landing follows when it lands.
    void stepFall(int elapsedMs);
    void onPush(FButton&) override;
    void onStop(FButton&) override;

    NightjarRow dealRow();
    /// Slot 0 is where block 0 stands at the start, slot 12 the template, the last on the counter.
    FPoint slotCenter(int slot) const;
    void placeControls();
    void showRam(bool shown);
    void showMessagePopup();
    void setButtonsEnabled(bool enabled);

    void onOpeningDone();
    void onRulesDone();
    void offerPush();
    void pushRow();
    void dropBlock(int block, Step landed);
    void onPushPartDone();
    /// What the stop button and the ninth push share: the row is cleared of what fell, and the controls go.
    void closePushing();
    /// The blocks that have been pushed off the table are hidden.
    void hidePushedBlocks();
    void endPushing();
    void revealPrice();

    NightjarRow m_row = dealRow();
    int m_pushCount = 0;
    /// From a press of the ram or the stop button to the end of what it began.
    bool m_pushing = false;

    std::optional<NightjarFall> m_fall;
    int m_fallingBlock = 0;
    Step m_afterLanding;
};
