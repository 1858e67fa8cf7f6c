#pragma once

#include "framework/ui/effects/FTargetEffect.h"

/// An effect that takes its target from one state to another in a given time, and always ends on exactly the second.
/// Setting it up again while it runs starts a new change.
template <class Target>
class FTween : public FTargetEffect<Target> {
public:
    using FTargetEffect<Target>::FTargetEffect;

protected:
    /// Gives the target the state of that moment.
    virtual void apply(Target& target, const FProgress& progress) = 0;
    /// The same, for an effect that may have more to change than its target, or nothing.
    virtual void applyAt(const FProgress& progress)
    {
        if (Target* target = this->getTarget())
            apply(*target, progress);
    }

    void begin(const FTiming& timing)
    {
        m_timing = timing;
        doRewind();
        this->startIf(timing.start);
    }

    void step(int elapsedMs) override { pass(this->scaled(elapsedMs)); }
    void doRewind() override { m_elapsedMs = -m_timing.delayMs; }

    void doFinish() override
    {
        applyAt(FProgress());
        FEffect::doFinish();
    }

    void pass(int ms)
    {
        m_elapsedMs += ms;
        if (m_elapsedMs >= m_timing.ms)
            doFinish();
        else if (m_elapsedMs >= 0)
            applyAt({m_elapsedMs, m_timing.ms, m_timing.easing});
    }

private:
    FTiming m_timing;
    int m_elapsedMs = 0;
};
