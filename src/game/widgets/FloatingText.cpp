#include "game/widgets/FloatingText.h"

#include "framework/core/FRandom.h"

FloatingText::FloatingText(FHandle<FAsset> source, const Way& way) : m_way(way)
{
    setSource(std::move(source));
    setVisible(false);
}

void FloatingText::setSource(FHandle<FAsset> source)
{
    m_frames.attachTo(*this, std::move(source));
}

void FloatingText::arm(int flightMs)
{
    callOnOwnerThread([=, this] {
        m_fade.stop();
        m_move.stop();
        setPosition(m_way.start);
        setAlpha(0);
        m_delay.after(m_way.delayMs, [=, this] { launch(flightMs); });
    });
}

void FloatingText::launch(int flightMs)
{
    m_frames.play({.ms = flightMs / randomRange(2, 3), .loop = true});
    m_move.moveTo(m_way.end, {flightMs, EasingCurve::k_easeIn});
    setVisible(true);
    m_fade.setCompletionListener([=, this] { fadeOut(flightMs); });
    m_fade.fadeTo(255, {flightMs / 2});
}

void FloatingText::fadeOut(int flightMs)
{
    m_fade.setCompletionListener([this] { setVisible(false); });
    m_fade.fadeTo(0, {flightMs / 2, EasingCurve::k_easeIn});
}

void FloatingText::update(FRenderer& /*renderer*/, int elapsedMs)
{
    for (FEffect* effect : std::initializer_list<FEffect*>{&m_frames, &m_fade, &m_move, &m_delay})
        effect->advance(elapsedMs);
}
