#pragma once

#include "framework/core/FGraphSceneObjectBase.h"
#include "framework/core/FListenerSet.h"
#include "framework/ui/effects/FTiming.h"

#include <cstdint>

/// Base of what changes widgets over time. An effect runs while a container tracks it (`makeEffect`) or a running
/// group has it as a member. All its setters follow the thread rule of widgets, so they take effect in order.
///
/// Completion listeners run inside the frame's update, on the main thread. Give game steps as `queued(...)`.
class FEffect : public FGraphSceneObjectBase {
public:
    /// Stopping keeps the clock, so starting again goes on from there. Neither tells the listeners.
    void start();
    void stop();
    /// Jumps to the end state, stops, and tells the listeners, whether or not the effect was running.
    void finish();
    /// Sets the clock back to the start, and leaves the effect running or stopped as it is.
    void rewind();
    bool isRunning() const { return m_running; }

    /// A factor on the time that passes.
    void setSpeed(float speed);

    /// Listeners stay, and are told each time the effect finishes. Setting one removes all the others.
    void setCompletionListener(FCallback listener);
    void addCompletionListener(FCallback listener);
    void removeCompletionListener(const FCallback& listener);
    void clearCompletionListeners();

    void update(FRenderer& /*renderer*/, int elapsedMs) final { advance(elapsedMs); }
    /// Lets time pass, if the effect is running and not paused; at most once in one update of the widget tree.
    void advance(int elapsedMs);

protected:
    FEffect() = default;

    virtual void step(int elapsedMs) = 0;
    virtual void doStart() { m_running = true; }
    virtual void doStop() { m_running = false; }
    virtual void doFinish();
    virtual void doRewind() {}

    void startIf(FStart when);
    /// With the speed applied, cut toward zero. A speed too great for the time to be counted gives a step of half
    /// the count's range, which ends at once anything that an effect times, and which a clock that has not yet run
    /// that long can still add; a speed that is no number lets no time pass.
    int scaled(int elapsedMs) const;

private:
    FListenerSet<> m_completionListeners;
    std::uint64_t m_lastPass = 0;
    float m_speed = 1;
    bool m_running = false;
};
