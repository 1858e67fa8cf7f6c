#include "framework/ui/effects/FEffect.h"

#include "framework/ui/FUpdatePass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

void FEffect::start()
{
    callOnOwnerThread([this] { doStart(); });
}

void FEffect::stop()
{
    callOnOwnerThread([this] { doStop(); });
}

void FEffect::finish()
{
    callOnOwnerThread([this] { doFinish(); });
}

void FEffect::rewind()
{
    callOnOwnerThread([this] { doRewind(); });
}

void FEffect::setSpeed(float speed)
{
    callOnOwnerThread([=, this] { m_speed = speed; });
}

int FEffect::scaled(int elapsedMs) const
{
    constexpr float k_longestStep = std::numeric_limits<int>::max() / 2;
    const float ms = m_speed * static_cast<float>(elapsedMs);
    return std::isnan(ms) ? 0 : static_cast<int>(std::clamp(ms, -k_longestStep, k_longestStep));
}

void FEffect::setCompletionListener(FCallback listener)
{
    clearCompletionListeners();
    addCompletionListener(std::move(listener));
}

void FEffect::addCompletionListener(FCallback listener)
{
    callOnOwnerThread([this, listener = std::move(listener)] { m_completionListeners.add(listener); });
}

void FEffect::removeCompletionListener(const FCallback& listener)
{
    callOnOwnerThread([=, this] { m_completionListeners.remove(listener); });
}

void FEffect::clearCompletionListeners()
{
    callOnOwnerThread([this] { m_completionListeners.clear(); });
}

void FEffect::advance(int elapsedMs)
{
    if (!m_running || elapsedMs == 0 || isPaused())
        return;
    const FUpdatePass pass;
    if (std::exchange(m_lastPass, pass.number()) != pass.number())
        step(elapsedMs);
}

void FEffect::doFinish()
{
    doStop();
    m_completionListeners.notifyListeners();
}

void FEffect::startIf(FStart when)
{
    if (when == FStart::k_now)
        doStart();
}
