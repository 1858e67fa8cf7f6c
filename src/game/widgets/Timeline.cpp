#include "game/widgets/Timeline.h"

Timeline& Timeline::after(int delayMs, Action action)
{
    clear();
    return then(delayMs, std::move(action));
}

Timeline& Timeline::then(int delayMs, Action action)
{
    if (!isWaiting())
        m_elapsedMs = m_lateByMs;
    m_steps.push_back({delayMs, std::move(action)});
    return *this;
}

void Timeline::clear()
{
    m_steps.clear();
}

void Timeline::hurry()
{
    if (isWaiting())
        runNextStep();
}

void Timeline::update(FRenderer& /*renderer*/, int elapsedMs)
{
    m_lateByMs = 0;
    if (!isWaiting() || isPaused())
        return;
    m_elapsedMs += elapsedMs;
    if (isStepDue()) {
        m_owner.post([this] {
            while (isStepDue())
                runNextStep();
        });
    }
}

void Timeline::runNextStep()
{
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_elapsedMs = m_lateByMs = std::max(m_elapsedMs - step.delayMs, 0);
    step.action();
}
