#pragma once

#include "bindings/Game_OspreyScreenBinding.h"
#include "game/pricing/osprey/OspreyRules.h"
#include "game/widgets/DigitDisplay.h"
#include "game/widgets/Timeline.h"

/// Three small prizes to price in whole dollars. Each dollar that a guess is off sends the climber a step up a
/// mountain of twenty-five; if he is still on it after the third, the cash prize is won. The small prizes are paid as
/// their prices are shown, whatever happens.
///
/// The camera has five views: the climb, the whole set, and one for each item.
class Game_OspreyScreen final : public Game_OspreyScreenBinding {
public:
    Game_OspreyScreen();

private:
    friend class OspreyPlayer;
    friend class OspreyDrawTest;

    void startGame() override;
    void submitGuess(FButton&) override;
    void onPointerMove(const FPointerEvent& event) override;

    // The opening
    void onGrandPrizeSaid();
    void explainRules();
    void explainTheTop();
    void approachFirstItem();

    // Each item
    void announceNextItem();
    void presentItem();
    void openEntry();
    void remindOfEntry();
    void closeEntry();
    void revealPrice();
    void onItemSettled();
    /// Back to the whole mountain, and after a pause on to the next item.
    void cutToPricingAux2();
    void showNextItemView();

    // The climb, and the fall
    void prepareClimb();
    void dimForClimb();
    void startClimb();
    void wobble();
    void onClimbDone();
    void onSceneRestored();
    void startFall();
    void tumble();
    void finishLost();

    void finishWon();

    int grandPrize() const { return k_ospreyPrizes[m_prizeIndex]; }
    std::size_t itemsLeft() const { return k_ospreyItems - m_current; }
    /// What fades while he climbs: the gauge, its marker and the clouds.
    std::array<FHandle<FImage>, 3> scaleParts() const;

    std::size_t m_prizeIndex;
    ProductList m_smallPrizes;
    std::array<FHandle<ProductWidget>, k_ospreyItems> m_items;
    FHandle<DigitDisplay> m_dial;
    FPoint m_entryHome;
    OspreyMountain m_mountain;
    OspreyMountain::Climb m_climb;
    /// The item being played; the number of items when all are done.
    std::size_t m_current = 0;
    int m_difference = 0;
    bool m_productPending = false;
    bool m_climbing = false;
    bool m_hoverEntry = false;

    FHandle<Timeline> m_wobbleSteps = makeEffect<Timeline>(*this);
    FHandle<FRotateEffect> m_wobble = makeEffect<FRotateEffect>();
    FHandle<FRotateEffect> m_tumble = makeEffect<FRotateEffect>();
    FHandle<FScrollEffect> m_spotScroll = makeEffect<FScrollEffect>();
};
