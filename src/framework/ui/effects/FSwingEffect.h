#pragma once

#include "framework/ui/effects/FTargetEffect.h"
#include "framework/ui/widgets/FWidget.h"

/// The beat of a pulse or a flash: `{.periodMs = 1000}`, `{.periodMs = 400, .durationMs = 2000}`.
struct FSwing {
    static constexpr int k_endless = 0;

    int periodMs = 1000;
    int durationMs = k_endless;
    int elapsedMs = 0; ///< How far in it starts.
    FStart start = FStart::k_now;
};

/// Base of the effects that swing to and fro. They show their target while they run.
class FSwingEffect : public FTargetEffect<FWidget> {
public:
    using FTargetEffect::FTargetEffect;

protected:
    /// `phase` is in radians; with a period of 0 it stays 0.
    virtual void swing(FWidget& target, double phase) = 0;
    /// Puts the target back as it is at rest.
    virtual void settle(FWidget& target) = 0;

    void begin(const FSwing& beat);

private:
    void step(int elapsedMs) override;
    void doFinish() override;
    void doRewind() override { m_elapsedMs = m_beat.elapsedMs; }

    FSwing m_beat;
    std::int64_t m_elapsedMs = 0;
};
