#include "framework/ui/effects/FSwingEffect.h"

namespace {
constexpr double k_fullTurn = 6.283185;
}

void FSwingEffect::begin(const FSwing& beat)
{
    m_beat = beat;
    doRewind();
    startIf(beat.start);
}

void FSwingEffect::step(int elapsedMs)
{
    m_elapsedMs += scaled(elapsedMs);
    if (FWidget* target = getTarget()) {
        swing(*target, m_beat.periodMs == 0 ? 0 : static_cast<double>(m_elapsedMs) * k_fullTurn / m_beat.periodMs);
        target->setVisible(true);
    }
    if (m_beat.durationMs != FSwing::k_endless && m_elapsedMs >= m_beat.durationMs)
        doFinish();
}

void FSwingEffect::doFinish()
{
    if (FWidget* target = getTarget())
        settle(*target);
    FEffect::doFinish();
}
