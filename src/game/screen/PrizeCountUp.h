#pragma once

#include "game/widgets/Motions.h"
#include "game/widgets/Timeline.h"

class FRandom;
class GameScreenBinding;

/// What the prize total goes up by next. It gathers pace, then slows as it nears its end.
int prizeCountUpStep(int total, FRandom& random);

/// The part of a show's opening in which the worth of all the prizes races up on a sign.
class PrizeCountUp {
public:
    /// Each count starts from this, and ends on the first amount above the target.
    static constexpr int k_start = 5;
    static constexpr int k_target = 150'000;

    enum Flyers : bool { k_withoutFlyers, k_withFlyers };

    /// `owner` runs its effects.
    PrizeCountUp(const GameScreenBinding& bank, FWidgetContainer& owner);

    /// The flyers are pictures of three prizes, which fly out of the sign at the end.
    void startPrizeCountUp(Flyers flyers, Timeline::Action done);
    void stop();

private:
    void fadeInPrizeCountUp();
    void onPrizeCountUpTick();
    void flyNextPrizeFlyer();
    void fadeOutPrizeCountUp();
    void endPrizeCountUp();

    const GameScreenBinding& m_bank;
    FHandle<Timeline> m_steps;
    Motions m_motions;
    Flyers m_flyers = k_withoutFlyers;
    Timeline::Action m_done;
    int m_total = k_start;
    std::size_t m_flyerIndex = 0;
};
