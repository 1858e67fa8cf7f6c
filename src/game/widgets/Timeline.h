#pragma once

#include "framework/ui/widgets/FWidget.h"

#include <deque>

/// A script of timed steps, which run as jobs of the application thread. Unlike a timer's queued listener, a step
/// that has been dropped never runs, however late it was dropped.
///
///     m_steps = makeEffect<Timeline>(*this);
///     m_steps->after(800, [this] { showTitle(); }).then(500, [this] { showPrice(); });
class Timeline final : public FGraphSceneObjectBase {
public:
    using Action = std::function<void()>;

    /// The owner is the container that tracks it.
    explicit Timeline(FWidget& owner) : m_owner(owner) {}

    /// Drops the steps that are left, and starts with this one.
    Timeline& after(int delayMs, Action action);
    /// The delay counts from the step before.
    Timeline& then(int delayMs, Action action);
    void clear();
    /// Runs the next step now.
    void hurry();
    bool isWaiting() const { return !m_steps.empty(); }

    void update(FRenderer& renderer, int elapsedMs) override;

private:
    struct Step {
        int delayMs;
        Action action;
    };

    bool isStepDue() const { return isWaiting() && !isPaused() && m_elapsedMs >= m_steps.front().delayMs; }
    void runNextStep();

    FWidget& m_owner;
    std::deque<Step> m_steps;
    int m_elapsedMs = 0;
    /// How late the step that has just run was: a step that its action adds counts from when it was due, so that a
    /// step which keeps adding the next one keeps time. It lasts until the next frame.
    int m_lateByMs = 0;
};
