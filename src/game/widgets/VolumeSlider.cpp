#include "game/widgets/VolumeSlider.h"

VolumeSlider::VolumeSlider(FHandle<FWidget> track, FHandle<FWidget> fill, FHandle<FWidget> knob)
    : m_track(std::move(track)), m_fill(std::move(fill)), m_knob(std::move(knob))
{
    m_knob->setCenter(m_track->getCenter());
}

void VolumeSlider::setValue(int value)
{
    m_value = std::clamp(value, 0, k_maxValue);
    moveKnob(m_track->getWidth() * m_value / k_maxValue);
}

int VolumeSlider::drag(FPoint position)
{
    const int distance = std::clamp(m_track->mapFromScreen(position).x - m_track->getLeft(), 0, m_track->getWidth());
    moveKnob(distance);
    m_value = k_maxValue * distance / m_track->getWidth();
    return m_value;
}

void VolumeSlider::moveKnob(int distance)
{
    const int x = m_track->getLeft() + distance;
    m_knob->setCenter({x, m_track->getCenter().y});
    m_fill->setWidth(x - m_fill->getLeft());
}
