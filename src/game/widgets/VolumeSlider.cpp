#include "game/widgets/VolumeSlider.h"

VolumeSlider::VolumeSlider(FHandle<FWidget> track, FHandle<FWidget> fill, FHandle<FWidget> knob)
    : m_track(std::move(track)), m_fill(std::move(fill)), m_knob(std::move(knob))
{
}

void VolumeSlider::setValue(int value)
{
    moveKnob(m_track->getWidth() * std::clamp(value, 0, k_maxValue) / k_maxValue);
}

int VolumeSlider::drag(FPoint position)
{
    const int distance = std::clamp(m_track->mapFromScreen(position).x - m_track->getLeft(), 0, m_track->getWidth());
    moveKnob(distance);
    return k_maxValue * distance / m_track->getWidth();
}

void VolumeSlider::moveKnob(int distance)
{
    const int x = m_track->getLeft() + distance;
    m_knob->setCenter({x, m_track->getCenter().y});
    m_fill->setWidth(x - m_fill->getLeft());
}
